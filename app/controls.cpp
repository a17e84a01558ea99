#include "app/controls.h"

#include <QMouseEvent>
#include <QPainter>

namespace zv {

QImage ImageOf(const Surface& surface) {
    return QImage(reinterpret_cast<const uchar*>(surface.Data()), surface.Width(), surface.Height(),
                  surface.Width() * static_cast<int>(sizeof(Pixel)), QImage::Format_RGB32);
}

PictureButton::PictureButton(int index, const QPixmap& picture, QWidget* parent)
    : QWidget(parent), index_(index), picture_(picture) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureButton::mousePressEvent(QMouseEvent* event) {
    event->accept();
    down_ = true;
    update();
    emit MouseDown(index_);  // a held button runs its whole step loop in here
}

void PictureButton::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->buttons() == Qt::NoButton) {
        down_ = false;
        update();
    }
    emit MouseUp(index_);
}

void PictureButton::paintEvent(QPaintEvent*) {
    // A light grey face with a classic three-dimensional edge, pressed in while down.
    QPainter painter(this);
    const int w = width();
    const int h = height();
    painter.fillRect(rect(), QColor(192, 192, 192));
    const QColor light(255, 255, 255);
    const QColor shadow(128, 128, 128);
    const QColor dark(0, 0, 0);
    const auto edge = [&painter, w, h](int inset, const QColor& topLeft,
                                       const QColor& bottomRight) {
        painter.setPen(topLeft);
        painter.drawLine(inset, inset, w - 1 - inset, inset);
        painter.drawLine(inset, inset, inset, h - 1 - inset);
        painter.setPen(bottomRight);
        painter.drawLine(inset, h - 1 - inset, w - 1 - inset, h - 1 - inset);
        painter.drawLine(w - 1 - inset, inset, w - 1 - inset, h - 1 - inset);
    };
    if (down_) {
        edge(0, dark, light);
        edge(1, shadow, QColor(192, 192, 192));
    } else {
        edge(0, light, dark);
        edge(1, QColor(192, 192, 192), shadow);
    }
    const int shift = down_ ? 1 : 0;
    const QSize size = picture_.deviceIndependentSize().toSize();
    painter.drawPixmap((w - size.width()) / 2 + shift, (h - size.height()) / 2 + shift, picture_);
}

SurfaceView::SurfaceView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SurfaceView::SetSurface(const Surface* surface) {
    surface_ = surface;
    update();
}

void SurfaceView::SurfaceChanged(int top, int bottom) {
    if (bottom < 0) bottom = height();
    if (bottom > top) update(0, top, width(), bottom - top);
}

void SurfaceView::mousePressEvent(QMouseEvent* event) {
    event->accept();
    emit MouseDown(event->button(), event->buttons(), event->position());
}

void SurfaceView::mouseMoveEvent(QMouseEvent* event) {
    emit MouseMove(event->buttons(), event->position());
}

void SurfaceView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (surface_) {
        painter.drawImage(event->rect().topLeft(), ImageOf(*surface_), event->rect());
    } else {
        painter.fillRect(event->rect(), QColor(192, 192, 192));
    }
}

MapCanvas::MapCanvas(const QImage& map, QWidget* parent)
    : QWidget(parent), map_(map.convertToFormat(QImage::Format_RGB32)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void MapCanvas::Clear() {
    column_ = -1;
    row_ = -1;
    update();
}

void MapCanvas::DrawCrossHair(int column, int row) {
    column_ = column;
    row_ = row;
    update();
}

QImage MapCanvas::Picture() const {
    QImage picture = map_.copy();
    if (column_ >= 0 && row_ >= 0) {
        // Light red, colour 12 of the 16-colour palette; plain copy over the map.
        const QRgb red = qRgb(255, 0, 0);
        for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, row_, red);
        for (int y = 0; y < picture.height(); ++y) picture.setPixel(column_, y, red);
    }
    return picture;
}

void MapCanvas::mousePressEvent(QMouseEvent* event) {
    event->accept();
    emit MouseDown(event->button(), event->buttons(), event->position());
}

void MapCanvas::mouseMoveEvent(QMouseEvent* event) {
    emit MouseMove(event->buttons(), event->position());
}

void MapCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, map_);
    if (column_ >= 0 && row_ >= 0) {
        painter.setPen(QColor(255, 0, 0));
        painter.drawLine(0, row_, width() - 1, row_);
        painter.drawLine(column_, 0, column_, height() - 1);
    }
}

MapBox::MapBox(const QImage& map, QWidget* parent) : QWidget(parent) {
    canvas_ = new MapCanvas(map, this);
    canvas_->setGeometry(1, 1, map.width(), map.height());
    setFixedSize(map.width() + 2, map.height() + 2);
}

void MapBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, width() - 1, height() - 1);
}

void ClickImage::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton) pressed_ = true;
}

void ClickImage::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton || !pressed_) return;
    pressed_ = false;
    if (rect().contains(event->position().toPoint())) emit Click();
}

}  // namespace zv
