#pragma once

#include <QString>

// The parts of the main window that opening a record and preparing its source page
// write to. The main window implements it; tests may too.
class ReaderSurface {
public:
    virtual ~ReaderSurface() = default;

    virtual void loadDocument(const QString& path) = 0;
    // Scrolls the page loaded to a place in it (an anchor), also while it is still read.
    virtual void showPlace(const QString& anchor) = 0;
    virtual void loadSourceView(const QString& path) = 0;

    // Companion button `ctl::companionButtons`(index): its tag, enabled when the tag is not empty.
    virtual void setCompanionTag(int index, const QString& tag) = 0;
    virtual void setShowSourceEnabled(bool enabled) = 0;
    virtual void hideSourceText() = 0;

    virtual void setRecordCode(const QString& code) = 0;
    virtual void setExampleKeyword(const QString& keyword) = 0;
    virtual bool notesPanelVisible() const = 0;
    virtual void setNote(const QString& text, const QString& title) = 0;

    // The related-reference panels for the opened record's own keywords.
    virtual void showRelated(const QString& technologyKeyword, const QString& exampleKeyword) = 0;

    virtual void startStepTimer() = 0;
    virtual void startMarkTimer() = 0;
};
