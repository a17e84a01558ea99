#include "app/help_browser.h"

#include <QFile>

#include "platform/help_file.h"

namespace zv {

HelpBrowser::HelpBrowser(std::string folder, std::function<void(const QString&)> refused,
                         QWidget* parent)
    : QTextBrowser(parent), folder_(std::move(folder)), refused_(std::move(refused)) {
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &HelpBrowser::Follow);
}

void HelpBrowser::Follow(const QUrl& link) {
    const QUrl target = source().resolved(link);
    const QString shown = link.toString();
    if (!target.isLocalFile()) {
        refused_(QString("The help link %1 is not opened: the help opens only its own pages.")
                     .arg(shown));
        return;
    }
    const Result<std::string> file =
        ReadHelpFile(folder_, QFile::encodeName(target.toLocalFile()).toStdString());
    if (!file) {
        refused_(QString("The help link %1 is not opened: %2.")
                     .arg(shown, QString::fromLocal8Bit(file.Reason())));
        return;
    }
    setSource(target);
}

// Every page and picture, also those a page names itself; what may not be read is left out.
QVariant HelpBrowser::loadResource(int, const QUrl& name) {
    if (!name.isLocalFile()) return {};
    const Result<std::string> file =
        ReadHelpFile(folder_, QFile::encodeName(name.toLocalFile()).toStdString());
    if (!file) return {};
    return QByteArray(file->data(), static_cast<qsizetype>(file->size()));
}

}  // namespace zv
