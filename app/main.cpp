// Zodivex: a horoscope chart that moves through time. The window takes no arguments.
#include <QApplication>

#include "app/frm_zv.h"
#include "data/load_error.h"
#include "platform/program_folder.h"

int main(int argc, char** argv) {
    zv::SetFoldersLookedIn(zv::ProgramFoldersLookedIn());
    QApplication app(argc, argv);
    QApplication::setApplicationName("zodivex");
    QGuiApplication::setDesktopFileName("zodivex");
    zv::frmZV window;
    if (!window.Load()) return 1;  // the data files could not be read; the box said why
    window.show();
    return app.exec();
}
