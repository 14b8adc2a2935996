#pragma once

#include <QLocale>
#include <QTranslator>
#include <memory>

// Qt's own texts (the buttons of message and input boxes, the line edits' menus) in the
// window's language. The window speaks Chinese: a reader whose locale is a Chinese one
// gets that variant, any other reader Simplified Chinese, so that no dialog says
// "OK / Cancel" in a Chinese window.
namespace qttranslations {

QLocale languageFor(const QLocale& reader);
// Qt's catalogue for the reader, or nothing when it is not installed.
std::unique_ptr<QTranslator> load(const QLocale& reader);

}  // namespace qttranslations
