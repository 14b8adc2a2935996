/*
 * Puts the reader surface onto the main window's controls. Each override forwards one request to
 * the control held in the Controls set given at construction, so the reader code writes to the
 * window without knowing its widgets. No method checks a pointer, so every control in the set must
 * exist when it is called.
 */
#include "shell/WindowSurface.h"

#include "links/RelatedReferences.h"

#include "collections/NotesPanel.h"
#include "companion/CompanionBar.h"
#include "links/KeywordPanel.h"
#include "viewer/DocumentView.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

void WindowSurface::loadDocument(const QString& path)
{
    c_.pageView->navigate(path);
}
void WindowSurface::showPlace(const QString& anchor)
{
    c_.pageView->showPlace(anchor);
}
void WindowSurface::loadSourceView(const QString& path)
{
    c_.sourceView->navigate(path);
}
void WindowSurface::setCompanionTag(int index, const QString& tag)
{
    c_.companion->setTag(index, tag);
}
void WindowSurface::setShowSourceEnabled(bool enabled)
{
    // Only the companion bar's button at index 1 follows this flag; the other buttons keep their
    // state.
    c_.companion->button(1)->setEnabled(enabled);
}
void WindowSurface::hideSourceText()
{
    // The page comes back in its place: a new page must not open behind it.
    c_.sourceText->hide();
    c_.pageView->show();
}
void WindowSurface::setRecordCode(const QString& code)
{
    c_.keywordPanel->keywordNumber()->setText(code);
}
void WindowSurface::setExampleKeyword(const QString& keyword)
{
    c_.keywordPanel->keywordExample()->setText(keyword);
}
bool WindowSurface::notesPanelVisible() const
{
    return c_.notesPanel->isVisible();
}

void WindowSurface::setNote(const QString& text, const QString& title)
{
    // The note's text and title always change together, so the panel never pairs one note's text
    // with another's title.
    c_.notesPanel->noteText()->setPlainText(text);
    c_.notesPanel->noteTitle()->setText(title);
}

void WindowSurface::startStepTimer()
{
    // QTimer::start on a running timer restarts it, so a repeated request pushes the next timeout
    // back by a full interval.
    c_.stepTimer->start();
}
void WindowSurface::startMarkTimer()
{
    c_.markTimer->start();
}

void WindowSurface::showRelated(const QString& technologyKeyword, const QString& exampleKeyword)
{
    // Both keywords go to the related references together, and they choose what is shown.
    c_.related->showFor(technologyKeyword, exampleKeyword);
}
