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
// document area (`Image7`(c)), paged with "上一页" (`Command49`) and "下一页"
// (`Command50`); a double click opens one, "恢复缩略图" (`Command51`) brings the
// thumbnails back. Started by "缩略图显示" (`Command48`) of the interface center.
class Thumbnails : public QObject {
    Q_OBJECT
public:
    struct Controls {
        WindowState& state;
        ControlBoard& board;
        SharedConnection& mainconn;
        TreeNodes& tree;
        QWidget* area;
        QString dataRoot;
        std::function<void(const QString& code)> open;  // openRecord
    };

    static constexpr int perPage = 16;

    explicit Thumbnails(Controls c);

    // "缩略图显示": page 0 of the selected node's records.
    void start();
    void setimagesmall(int many);
    void treesmall(const QString& smallimage);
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
