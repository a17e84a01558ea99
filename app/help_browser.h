#pragma once
// The help window: the program's help document and what its links lead to, each page and
// picture read through ReadHelpFile, so that only the help folder's own files of bounded size
// ever show, and no link can make the window wait. Escape and Ctrl+W close it.

#include <QTextBrowser>
#include <functional>
#include <string>

namespace zv {

class HelpBrowser : public QTextBrowser {
    Q_OBJECT
  public:
    // folder: the help folder, as the system names it. refused: says why a link was not
    // followed (the window shows it in a message box).
    HelpBrowser(std::string folder, std::function<void(const QString&)> refused, QWidget* parent);

    // Places the window beside main, on the side of the screen where it fits (right, else
    // left), so that it covers none of main's controls where the screen has room.
    void PlaceBeside(const QWidget& main);

  protected:
    QVariant loadResource(int type, const QUrl& name) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    static bool IsCloseKey(const QKeyEvent& key);
    void Follow(const QUrl& link);

    std::string folder_;
    std::function<void(const QString&)> refused_;
};

}  // namespace zv
