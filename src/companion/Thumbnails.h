#pragma once

#include <QObject>
#include <QString>
#include <functional>

class ControlBoard;
class QLabel;
class QWidget;
class SharedConnection;
class TreeNodes;
struct WindowState;

// The pictures of a directory node's records as pages of thumbnails, 4 × 4 in the
// document area (`ctl::thumbnailPictures`(c)), paged with "上一页" (`ctl::thumbnailsPrevious`) and "下一页"
// (`ctl::thumbnailsNext`); a double click opens one, "恢复缩略图" (`ctl::thumbnailsRestore`) brings the
// thumbnails back. Started by "缩略图显示" (`ctl::thumbnailsCommand`) of the interface center.
class Thumbnails : public QObject {
    Q_OBJECT
public:
    struct Controls {
        WindowState& state;
        ControlBoard& board;
        SharedConnection& mainConnection;
        TreeNodes& tree;
        QWidget* area;
        QString dataRoot;
        std::function<void(const QString& code)> open;  // openRecord
    };

    static constexpr int perPage = 16;

    explicit Thumbnails(Controls c);

    // "缩略图显示": page 0 of the selected node's records.
    void start();
    void showThumbnailPage(int many);
    void findThumbnailPicture(const QString& thumbnailCode);
    void previousPage();
    void nextPage();
    void restore();
    void openThumbnail(int element);
    void hover(int element);
    // Another view: the thumbnails go and the document view comes back (when they were shown).
    void leave();
    // A page loaded while the thumbnails show comes over them, with 恢复缩略图 to go back.
    void showPageOverThumbnails();

    int shownCount() const;  // thumbnails on the page shown

private:
    QLabel* element(int c);
    void removeElements();

    Controls c_;
    int firstChild_ = 0;  // of the node the pages show
};
