/*
 * Qt's own link opening is switched off here, so a click reaches Follow, which tries the target
 * with ReadHelpFile before it calls setSource. QTextBrowser then fetches the page and its pictures
 * through loadResource, which reads the file again under the same folder. A refused click is
 * explained through refused_, while a refused picture just yields no data.
 */
#include "app/help_browser.h"

#include <QFile>
#include <QKeyEvent>
#include <QKeySequence>
#include <QScreen>
#include <algorithm>

#include "platform/help_file.h"

namespace zv {

HelpBrowser::HelpBrowser(std::string folder, std::function<void(const QString&)> refused,
                         QWidget* parent)
    : QTextBrowser(parent), folder_(std::move(folder)), refused_(std::move(refused)) {
    // Left on, QTextBrowser would load the clicked page itself, without Follow's check.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &HelpBrowser::Follow);
}

bool HelpBrowser::IsCloseKey(const QKeyEvent& key) {
    return (key.key() == Qt::Key_Escape && key.modifiers() == Qt::NoModifier) ||
           key.matches(QKeySequence::Close) ||
           (key.key() == Qt::Key_W && key.modifiers() == Qt::ControlModifier);
}

bool HelpBrowser::event(QEvent* event) {
    // Taken before the text's own keys and any shortcut of the window below.
    if (event->type() == QEvent::ShortcutOverride && IsCloseKey(*static_cast<QKeyEvent*>(event))) {
        // Accepting the override makes Qt deliver the key as an ordinary key press, which
        // keyPressEvent turns into close().
        event->accept();
        return true;
    }
    return QTextBrowser::event(event);
}

void HelpBrowser::keyPressEvent(QKeyEvent* event) {
    if (IsCloseKey(*event)) {
        close();
        return;
    }
    QTextBrowser::keyPressEvent(event);
}

void HelpBrowser::PlaceBeside(const QWidget& main) {
    const QRect frame = main.frameGeometry();
    const QScreen* shown = main.screen();
    const QRect area =
        shown ? shown->availableGeometry() : QRect(frame.topLeft(), QSize(4000, 4000));
    // The frame's margins, as the main window's own show them.
    const QSize margins = frame.size() - main.geometry().size();
    const int outer = width() + margins.width();
    constexpr int kGap = 8;
    // QRect::right() is left + width - 1, hence the + 1: a frame at 100, 600 wide, has right() 699
    // and gives x = 708.
    int x = frame.right() + 1 + kGap;
    if (x + outer > area.right() + 1) {
        x = frame.left() - kGap - outer;  // left of it
        if (x < area.left())
            x = std::max(area.left(), area.right() + 1 - outer);  // as near as may be
    }
    // The inner max keeps the upper bound from falling below the lower, which std::clamp requires;
    // a window too tall starts at the area's top.
    const int y = std::clamp(frame.top(), area.top(),
                             std::max(area.top(), area.bottom() + 1 - height() - margins.height()));
    move(x, y);
}

void HelpBrowser::Follow(const QUrl& link) {
    // A bare "#keys" resolves to the current page plus that fragment; toLocalFile drops the
    // fragment for the check, and setSource still gets it to scroll to.
    const QUrl target = source().resolved(link);
    const QString shown = link.toString();
    if (!target.isLocalFile()) {
        refused_(
            tr("The help link %1 is not opened: the help opens only its own pages.").arg(shown));
        return;
    }
    const Result<std::string> file =
        ReadHelpFile(folder_, QFile::encodeName(target.toLocalFile()).toStdString());
    if (!file) {
        refused_(tr("The help link %1 is not opened: %2.")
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
