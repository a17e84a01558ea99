#include "app/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>
#include <vector>

namespace zv {
namespace {

// The translators installed now, owned here so that a later call can take them out.
std::vector<std::unique_ptr<QTranslator>>& Installed() {
    static std::vector<std::unique_ptr<QTranslator>> installed;
    return installed;
}

}  // namespace

QString InstallTranslations(const QString& appFolder, const QLocale& locale) {
    for (const std::unique_ptr<QTranslator>& translator : Installed()) {
        QCoreApplication::removeTranslator(translator.get());
    }
    Installed().clear();

    auto own = std::make_unique<QTranslator>();
    // The first of the user's languages that the program has: "nl_BE" finds zodivex_nl.
    if (!own->load(locale, "zodivex", "_", appFolder + "/translations")) return {};
    const QString language = QLocale(own->language()).name().section('_', 0, 0);
    QCoreApplication::installTranslator(own.get());
    Installed().push_back(std::move(own));

    auto qt = std::make_unique<QTranslator>();
    if (qt->load(QLocale(language), "qtbase", "_",
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qt.get());
        Installed().push_back(std::move(qt));
    }
    return language;
}

}  // namespace zv
