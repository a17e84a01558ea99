#include "app/pictures.h"

#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include "chart/map_point.h"
#include "platform/whole_file.h"

namespace zv {
namespace {

const QColor kLightGrey(192, 192, 192);
constexpr std::size_t kLargestPicture = 16u << 20;

// A picture of the program's folder, read as every data file is (a FIFO or a device in its
// place is refused at once): a null image, so that the drawn stand-in takes its place.
QImage ReadImage(const QString& folder, const QString& name) {
    const Result<std::string> bytes =
        ReadWholeFile(QFile::encodeName(folder + "/" + name).toStdString(), kLargestPicture);
    if (!bytes) return {};
    return QImage::fromData(reinterpret_cast<const uchar*>(bytes->data()),
                            static_cast<int>(bytes->size()));
}

// A 15 x 15 black arrow on light grey, pointing the way `turns` quarter turns from up.
QPixmap DrawnArrow(int turns) {
    QImage image(15, 15, QImage::Format_RGB32);
    image.fill(kLightGrey);
    QPainter painter(&image);
    painter.translate(7.5, 7.5);
    painter.rotate(90.0 * turns);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawPolygon(
        QPolygonF({QPointF(0, -5.5), QPointF(5.5, 1), QPointF(2, 1), QPointF(2, 5.5),
                   QPointF(-2, 5.5), QPointF(-2, 1), QPointF(-5.5, 1)}));
    painter.end();
    return QPixmap::fromImage(image);
}

QPixmap Arrow(const QString& folder, const QString& name, int turns) {
    const QImage image = ReadImage(folder, name);
    if (image.isNull()) return DrawnArrow(turns);
    return QPixmap::fromImage(image);
}

// The map without coastlines: all sea.
QImage PlainMap() {
    QImage map(kMapWidth, kMapHeight, QImage::Format_RGB32);
    map.fill(kLightGrey);
    return map;
}

// A small wheel: the program's mark when its icon file is missing.
QPixmap DrawnIcon() {
    QPixmap icon(32, 32);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 0, 128), 2));
    painter.setBrush(QColor(255, 255, 255));
    painter.drawEllipse(QRectF(2, 2, 28, 28));
    painter.drawEllipse(QRectF(8, 8, 16, 16));
    painter.setPen(QPen(QColor(255, 0, 0), 1.5));
    painter.drawLine(QPointF(3, 16), QPointF(29, 16));
    painter.drawLine(QPointF(16, 3), QPointF(16, 29));
    return icon;
}

// A question mark on a round badge.
QPixmap DrawnHelpPicture() {
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(QColor(255, 255, 160));
    painter.drawEllipse(QRectF(1.5, 1.5, 29, 29));
    QFont font;
    font.setFamilies({"Liberation Sans", "Arial", "DejaVu Sans"});
    font.setPixelSize(24);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(0, 0, 128));
    painter.drawText(QRect(0, 1, 32, 32), Qt::AlignCenter, "?");
    return picture;
}

}  // namespace

Pictures LoadPictures(const QString& folder) {
    Pictures pictures;
    pictures.WorldMap = ReadImage(folder, "world.png");
    if (pictures.WorldMap.isNull()) {
        pictures.WorldMap = PlainMap();
    } else if (pictures.WorldMap.size() != QSize(kMapWidth, kMapHeight)) {
        pictures.WorldMap = pictures.WorldMap.scaled(kMapWidth, kMapHeight);
    }
    pictures.ArrowUp = Arrow(folder, "arrow_up.png", 0);
    pictures.ArrowRight = Arrow(folder, "arrow_right.png", 1);
    pictures.ArrowDown = Arrow(folder, "arrow_down.png", 2);
    pictures.ArrowLeft = Arrow(folder, "arrow_left.png", 3);

    const QImage icon = ReadImage(folder, "icon.png");
    pictures.WindowIcon = QIcon(icon.isNull() ? DrawnIcon() : QPixmap::fromImage(icon));
    pictures.HelpPicture = DrawnHelpPicture();

    const QImage cursor = ReadImage(folder, "help_cursor.png");
    pictures.HelpCursor =
        cursor.isNull() ? QCursor(Qt::WhatsThisCursor) : QCursor(QPixmap::fromImage(cursor), 0, 0);
    return pictures;
}

}  // namespace zv
