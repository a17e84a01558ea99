#pragma once
// The window's words in the user's language: English in the code, other languages from the
// translations built with the program (translations/zodivex_<language>.qm in its data
// folder), and Qt's own words (the standard buttons and dialogs) from Qt's translations
// where the system has them.

#include <QLocale>
#include <QString>

namespace zv {

// Installs the translations for locale's languages, the first of them that the program
// has; English needs none. Returns the language installed ("nl"), or "" for English.
// Translations installed before are removed first, so that a second call switches.
QString InstallTranslations(const QString& appFolder, const QLocale& locale = QLocale());

}  // namespace zv
