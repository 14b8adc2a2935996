/*
 * Loads Qt's own qtbase catalogue from Qt's translations folder, always choosing a Chinese variant
 * for the reader's locale.
 */
#include "startup/QtTranslations.h"

#include <QLibraryInfo>

namespace qttranslations {

QLocale languageFor(const QLocale& reader)
{
    // A zh_TW reader keeps zh_TW; an en_US reader gets zh_CN.
    return reader.language() == QLocale::Chinese ? reader : QLocale(QLocale::Chinese, QLocale::China);
}

std::unique_ptr<QTranslator> load(const QLocale& reader)
{
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(languageFor(reader), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return nullptr;
    return translator;
}

}  // namespace qttranslations
