#pragma once

#include "viewer/PageLoader.h"

#include <QImage>
#include <QTextBrowser>
#include <QTimer>
#include <memory>

class LayoutBudget;
class TextRange;

// The embedded document view: a local page or picture, the "document complete"
// signal once a load has finished, the page's body text and text ranges, the
// selection, the element count and scrolling. It shows no context menu.
class DocumentView : public QTextBrowser {
    Q_OBJECT
public:
    explicit DocumentView(const QString& name, QWidget* parent = nullptr);

    // Loads a page (.htm), a picture, or opens a web address in the system browser.
    void navigate(const QString& location);
    // A view that is mostly hidden (the source view) reads what it is given only when
    // it is shown or its content is asked for.
    void setLoadWhenShown(bool on) { loadWhenShown_ = on; }
    // Pages and their pictures and style sheets are read only below this folder (the
    // data root); anything else shows as missing.
    void setServedRoot(const QString& root) { servedRoot_ = root; }
    // While held, the view keeps what it shows; the last location it was given is
    // loaded when it is let go.
    void hold(bool on);
    // Pages are laid out within the budget: one that would take longer shows in its
    // simpler form. Without a budget every page is laid out as it is.
    void setLayoutBudget(LayoutBudget* budget);
    // The page shown is the simpler form of its file.
    bool simplified() const { return simplified_; }
    // A page is being measured aside (and read there, when large): the view shows the
    // page before it, then a note, until it comes.
    bool loadingAside() const { return aside_ != nullptr; }
    // Whether long markup is read into its document on the pool (the window's views);
    // the layout helper, which times the reading, reads it at once.
    void setReadsAside(bool aside) { readsAside_ = aside; }
    // Shows a page already read and prepared (the layout helper's own view shows so).
    void present(const QString& where, const LoadedPage& page);
    // Pages of at least this many bytes are also prepared aside, by the helper.
    static constexpr qint64 asideFrom = 512 * 1024;
    // Markup this long (in characters) is read into its document aside: 1.7 MB held
    // the window a second.
    static constexpr qsizetype buildAsideFrom = 192 * 1024;
    QString location() const { return location_; }
    bool loaded() const { return loaded_; }

    int elementCount() const
    {
        ensureLoaded();
        return elementCount_;
    }
    // The page's text, lines ended by CR LF.
    QString bodyText() const;
    // The page's plain text, kept until the page changes (searched at every tick of
    // the clipboard guard), and a number that changes with it.
    const QString& plainText() const;
    quint64 textSerial() const { return loadSerial_; }

    void selectRange(const TextRange& range);
    QString selectionText() const;
    void clearSelection();
    void scrollBy(int dx, int dy);
    // A screen down or up, keeping a line of the screen before in sight.
    void scrollPage(bool down);
    // `pixels` at the view's foot are covered by another control (the reference strip):
    // the page's visible area ends above them.
    void setCoveredBottom(int pixels);
    // The reader's text size: every font of the page times `scale` (1 is the page's
    // own size), on the page shown and on every page loaded after.
    void setTextScale(double scale);
    double textScale() const { return textScale_; }

    // Pictures and style sheets of the page, resolved against the page's folder; a
    // picture that cannot be served shows as a missing picture.
    QVariant loadResource(int type, const QUrl& name) override;

signals:
    // The load of `location` has finished (delivered after navigate returns).
    void documentComplete(const QString& location);
    // A link to another record ("orlune:CODE#place", as imported pages link their
    // set's pages): the record is opened by code, so that it goes into the history.
    void recordLinkFollowed(const QString& code, const QString& fragment);

protected:
    void showEvent(QShowEvent* event) override;
    // Page Up and Page Down keep a line of the screen before in sight.
    void keyPressEvent(QKeyEvent* event) override;

private:
    static QImage missingPicture();
    QImage picture(const QByteArray& bytes);
    void followLink(const QUrl& url);

public:
    // Scrolls to a named place of the page shown.
    void showPlace(const QString& fragment);
    // Marks each word as the toolbar's find marks it and scrolls to the `occurrence`-th
    // place (from 0) of the first of them, or its last where the page has fewer (a page
    // found by its text opens at its passage so), once the page is shown.
    void showWords(const QStringList& words, int occurrence = 0);

private:
    void load(const QString& where);
    void measureAside(const QString& where, LoadedPage prepared);
    // A large page known to be too costly: its simpler form is read on the pool.
    void simplifyAside(const QString& where);
    void pollAside();
    void ensureLoaded() const;
    // The document's font becomes the view's font times `scale`; sizes the page sets
    // are multiplied by `factor`.
    void scaleFonts(double scale, double factor);
    static void scaleFonts(QTextDocument* doc, QFont base, double scale, double factor);
    static void headingsFromText(QTextDocument* doc);
    // A page whose markup takes long to read into a document is read on the pool.
    void buildAside(const QString& where, const LoadedPage& page);
    // What the view keeps of the page it begins to show.
    void takeOver(const LoadedPage& page);
    void install(const QString& where, const LoadedPage& page, QTextDocument* doc);
    void completeLoad(const QString& where);

    QString location_;
    QUrl base_;
    int elementCount_ = 0;
    bool loaded_ = false;
    quint64 loadSerial_ = 0;
    mutable QString plainText_;
    mutable quint64 plainTextSerial_ = 0;
    mutable int plainTextLength_ = -1;
    bool loadWhenShown_ = false;
    QString servedRoot_;
    bool held_ = false;
    QString heldLocation_;
    QString pending_;
    double textScale_ = 1.0;
    LayoutBudget* budget_ = nullptr;
    bool simplified_ = false;
    bool readsAside_ = true;
    struct Aside;
    // The page becomes the one read aside, polled for until it comes (the caller says
    // what is read for it); what is shown meanwhile completes nothing.
    Aside& waitAside(const QString& where, LoadedPage prepared);
    void showNoteAfterAWhile(Aside& aside);
    std::shared_ptr<Aside> aside_;  // the large page being read aside
    QTimer asidePoll_;              // looks whether it has come
    QString pendingPlace_;          // scrolled to once that page is shown
    QStringList pendingWords_;      // marked once that page is shown
    int pendingOccurrence_ = 0;
    QStringList markedWords_;  // marked in the page shown (load `markedSerial_`)
    quint64 markedSerial_ = 0;
    void markWords(const QStringList& words, int occurrence);
    qint64 pictureBytes_ = 0;  // of the pictures read for the page shown
};
