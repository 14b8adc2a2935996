/*
 * Gives the reader code's abstract surface a concrete form on the main window. The window passes
 * in one Controls set, and each override then writes through the pointer it needs.
 */
#pragma once

#include "viewer/ReaderSurface.h"

class CompanionBar;
class DocumentView;
class KeywordPanel;
class NotesPanel;
class RelatedReferences;
class QPlainTextEdit;
class QTimer;

// The main window's controls as the reader code writes to them.
class WindowSurface : public ReaderSurface {
public:
    // Raw pointers that are held but not owned: the implicit destructor deletes none of them, so
    // every control must outlive the surface.
    struct Controls {
        DocumentView* pageView;
        DocumentView* sourceView;
        CompanionBar* companion;
        QPlainTextEdit* sourceText;
        KeywordPanel* keywordPanel;
        NotesPanel* notesPanel;
        QTimer* stepTimer;
        QTimer* markTimer;
        RelatedReferences* related;
    };

    // The set is copied, so later changes to the caller's struct do not reach the surface.
    explicit WindowSurface(Controls c) : c_(c) { }

    void loadDocument(const QString& path) override;
    void showPlace(const QString& anchor) override;
    void loadSourceView(const QString& path) override;
    void setCompanionTag(int index, const QString& tag) override;
    void setShowSourceEnabled(bool enabled) override;
    void hideSourceText() override;
    void setRecordCode(const QString& code) override;
    void setExampleKeyword(const QString& keyword) override;
    bool notesPanelVisible() const override;
    void setNote(const QString& text, const QString& title) override;
    void showRelated(const QString& technologyKeyword, const QString& exampleKeyword) override;
    void startStepTimer() override;
    void startMarkTimer() override;

private:
    Controls c_;
};
