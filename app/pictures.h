#pragma once
// The pictures of the window, read from the program's folder. A picture that is missing
// or unreadable is replaced by a plain one drawn here, so the window always works.

#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

namespace zv {

struct Pictures {
    QImage WorldMap;  // 180 x 90, plate carree: land dark grey, sea light grey
    QPixmap ArrowUp;  // 15 x 15, black on light grey
    QPixmap ArrowDown;
    QPixmap ArrowLeft;
    QPixmap ArrowRight;
    QIcon WindowIcon;     // 32 x 32
    QPixmap HelpPicture;  // 32 x 32
    QCursor HelpCursor;   // 32 x 32
};

Pictures LoadPictures(const QString& folder);

}  // namespace zv
