/*
 * Paints the window's small controls and turns mouse and keyboard input into signals: buttons with
 * a picture, a view of a Surface, a map with a cross hair and a label that can be clicked.
 * IsPressKey and DrawFocusFrame give them a common notion of a key press and of the focus mark. A
 * handler of a "down" signal may run a whole loop before it returns, so the release can be handled
 * while the emit is still in progress. That is why the held state is set before a signal goes out
 * and cleared before the matching one.
 */
#include "app/controls.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <utility>

namespace zv {

// The image wraps the surface's pixels without copying them, so it is valid only while the surface
// lives and keeps its buffer. The row length passed in assumes rows without padding.
QImage ImageOf(const Surface& surface) {
    return QImage(reinterpret_cast<const uchar*>(surface.Data()), surface.Width(), surface.Height(),
                  surface.Width() * static_cast<int>(sizeof(Pixel)), QImage::Format_RGB32);
}

// Enter on the number pad arrives with the keypad modifier, so that one is ignored; with Ctrl, Alt
// or Shift the key is no press.
bool IsPressKey(const QKeyEvent& key) {
    return (key.key() == Qt::Key_Space || key.key() == Qt::Key_Return ||
            key.key() == Qt::Key_Enter) &&
           (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

void DrawFocusFrame(QPainter& painter, const QRect& rect) {
    // One pixel on, one off, in black, as the classic focus rectangle.
    for (int x = rect.left(); x <= rect.right(); x += 2) {
        painter.fillRect(x, rect.top(), 1, 1, Qt::black);
        painter.fillRect(x, rect.bottom(), 1, 1, Qt::black);
    }
    for (int y = rect.top(); y <= rect.bottom(); y += 2) {
        painter.fillRect(rect.left(), y, 1, 1, Qt::black);
        painter.fillRect(rect.right(), y, 1, 1, Qt::black);
    }
}

PictureButton::PictureButton(int index, const QPixmap& picture, QWidget* parent)
    : QWidget(parent), index_(index), picture_(picture) {
    // Tab reaches it; a click leaves the keyboard where it was (with the box typed in).
    setFocusPolicy(Qt::TabFocus);
    // Qt no longer clears the background, so paintEvent has to cover the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureButton::keyPressEvent(QKeyEvent* event) {
    if (!IsPressKey(*event)) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    // keyDown_ also holds off a second press key: with Space held, Enter starts nothing.
    if (event->isAutoRepeat() || keyDown_) return;  // held: one press, as a mouse button
    keyDown_ = true;
    down_ = true;
    update();
    emit MouseDown(index_);  // a held key runs the step loop in here, as a held mouse button
}

void PictureButton::keyReleaseEvent(QKeyEvent* event) {
    if (!IsPressKey(*event)) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    event->accept();
    // A held key sends repeated releases too; only the real one ends the press.
    if (!event->isAutoRepeat()) LetGoOfKey();
}

void PictureButton::focusOutEvent(QFocusEvent* event) {
    LetGoOfKey();  // a key held while the keyboard went elsewhere is let go with it
    QWidget::focusOutEvent(event);
}

// Both the key release and the loss of focus come here. The flag lets the first one through and
// stops the second, so each key press gets one MouseUp.
void PictureButton::LetGoOfKey() {
    if (!keyDown_) return;
    keyDown_ = false;
    down_ = false;
    update();
    emit MouseUp(index_);
}

void PictureButton::mousePressEvent(QMouseEvent* event) {
    event->accept();
    // Set before the signal: after it the button may already have been released, and setting it
    // then would leave the face pressed in.
    down_ = true;
    update();
    emit MouseDown(index_);  // a held button runs its whole step loop in here
}

void PictureButton::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // buttons() holds what is still pressed after this release. With two buttons down the face
    // stays in until the last is let go, though MouseUp is sent for each.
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
    // Whole pixels filled (as the map's edge), so that every edge shows at any scale.
    const auto edge = [&painter, w, h](int inset, const QColor& topLeft,
                                       const QColor& bottomRight) {
        // For a width of 24 and an inset of 1 the line is 22 pixels long and the right edge lies
        // in column 22. The bottom and right edges are filled last, so they own the corners they
        // share with the others.
        const int length = w - 2 * inset;
        const int height = h - 2 * inset;
        painter.fillRect(inset, inset, length, 1, topLeft);
        painter.fillRect(inset, inset, 1, height, topLeft);
        painter.fillRect(inset, h - 1 - inset, length, 1, bottomRight);
        painter.fillRect(w - 1 - inset, inset, 1, height, bottomRight);
    };
    if (down_) {
        edge(0, dark, light);
        edge(1, shadow, QColor(192, 192, 192));
    } else {
        edge(0, light, dark);
        edge(1, QColor(192, 192, 192), shadow);
    }
    const int shift = down_ ? 1 : 0;
    // The size in logical pixels: a pixmap 64 wide at a ratio of 2 counts as 32 and is centred as
    // such.
    const QSize size = picture_.deviceIndependentSize().toSize();
    painter.drawPixmap((w - size.width()) / 2 + shift, (h - size.height()) / 2 + shift, picture_);
    if (hasFocus()) DrawFocusFrame(painter, rect().adjusted(3, 3, -4, -4));
}

SurfaceView::SurfaceView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Only the pointer is kept, so the surface must outlive its use here. Null is allowed and paints a
// grey area.
void SurfaceView::SetSurface(const Surface* surface) {
    surface_ = surface;
    update();
}

// The bottom row is exclusive: 10 and 30 repaint rows 10 to 29. A negative bottom stands for the
// widget's lower edge, and an empty range repaints nothing.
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

void SurfaceView::keyPressEvent(QKeyEvent* event) {
    if (IsPressKey(*event) && !event->isAutoRepeat()) {
        event->accept();
        emit Activated();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SurfaceView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // The focus frame is part of the painting, so gaining or losing the keyboard calls for a
    // repaint.
    update();
}

void SurfaceView::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

void SurfaceView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (surface_) {
        // Only the exposed part is drawn, with the same rectangle in the widget and in the
        // surface. The focus frame is painted over it and never enters the surface.
        painter.drawImage(event->rect().topLeft(), ImageOf(*surface_), event->rect());
    } else {
        painter.fillRect(event->rect(), QColor(192, 192, 192));
    }
    if (hasFocus()) DrawFocusFrame(painter, rect().adjusted(2, 2, -3, -3));
}

// In a 32-bit format setPixel takes a colour, as Picture needs; in a palette image it would take
// an index.
MapCanvas::MapCanvas(const QImage& map, QWidget* parent)
    : QWidget(parent), map_(map.convertToFormat(QImage::Format_RGB32)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::TabFocus);
}

void MapCanvas::Clear() {
    // A negative column or row means that there is no cross hair.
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
    // The lines go into a copy, so map_ stays clean for the next position. Column and row must lie
    // within the map.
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

namespace {

// The nudge of an arrow key: 0 west, 1 east, 2 north, 3 south; -1 for other keys.
int NudgeOfKey(const QKeyEvent& key) {
    if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return -1;
    switch (key.key()) {
        case Qt::Key_Left:
            return 0;
        case Qt::Key_Right:
            return 1;
        case Qt::Key_Up:
            return 2;
        case Qt::Key_Down:
            return 3;
        default:
            return -1;
    }
}

}  // namespace

void MapCanvas::keyPressEvent(QKeyEvent* event) {
    const int nudge = NudgeOfKey(*event);
    if (nudge < 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    // The first arrow held wins: another one pressed meanwhile is ignored, and its release does
    // not match heldNudge_ and ends nothing.
    if (event->isAutoRepeat() || heldNudge_ >= 0) return;
    heldNudge_ = nudge;
    emit NudgeKey(nudge, true);  // held, the nudge loop runs in here
}

void MapCanvas::keyReleaseEvent(QKeyEvent* event) {
    const int nudge = NudgeOfKey(*event);
    if (nudge < 0) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    event->accept();
    if (event->isAutoRepeat() || nudge != heldNudge_) return;
    heldNudge_ = -1;
    emit NudgeKey(nudge, false);
}

void MapCanvas::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void MapCanvas::focusOutEvent(QFocusEvent* event) {
    if (heldNudge_ >= 0) {
        // Cleared before the signal, so that the key's own release, if it still arrives, does not
        // end the nudge twice.
        const int nudge = std::exchange(heldNudge_, -1);
        emit NudgeKey(nudge, false);
    }
    QWidget::focusOutEvent(event);
    update();
}

void MapCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, map_);
    if (column_ >= 0 && row_ >= 0) {
        painter.setPen(QColor(255, 0, 0));
        painter.drawLine(0, row_, width() - 1, row_);
        painter.drawLine(column_, 0, column_, height() - 1);
    }
    if (hasFocus()) DrawFocusFrame(painter, rect().adjusted(1, 1, -2, -2));
}

MapBox::MapBox(const QImage& map, QWidget* parent) : QWidget(parent) {
    canvas_ = new MapCanvas(map, this);
    // The canvas sits one pixel in from each side, which leaves the border free: a map of 360 by
    // 180 makes a box of 362 by 182.
    canvas_->setGeometry(1, 1, map.width(), map.height());
    setFixedSize(map.width() + 2, map.height() + 2);
}

void MapBox::paintEvent(QPaintEvent*) {
    // Each edge a whole pixel of the box filled, not a line on a pixel's centre: at a scale
    // that is no whole number a line there falls between device pixels and the map, drawn
    // over the box, covers the right and bottom ones.
    QPainter painter(this);
    const int w = width();
    const int h = height();
    for (const QRect& edge :
         {QRect(0, 0, w, 1), QRect(0, h - 1, w, 1), QRect(0, 0, 1, h), QRect(w - 1, 0, 1, h)}) {
        painter.fillRect(edge, Qt::black);
    }
}

ClickImage::ClickImage(QWidget* parent) : QLabel(parent) {
    setFocusPolicy(Qt::TabFocus);
}

void ClickImage::keyPressEvent(QKeyEvent* event) {
    if (IsPressKey(*event) && !event->isAutoRepeat()) {
        event->accept();
        emit Click();
        return;
    }
    QLabel::keyPressEvent(event);
}

void ClickImage::paintEvent(QPaintEvent* event) {
    // The label paints first, so that the focus frame lies on top of its picture.
    QLabel::paintEvent(event);
    if (hasFocus()) {
        QPainter painter(this);
        DrawFocusFrame(painter, rect().adjusted(0, 0, -1, -1));
    }
}

void ClickImage::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton) pressed_ = true;
}

void ClickImage::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // A click needs a left press that began here. Qt sends the release to the pressed widget even
    // when the pointer has left it, so dragging out before letting go cancels the click.
    if (event->button() != Qt::LeftButton || !pressed_) return;
    pressed_ = false;
    if (rect().contains(event->position().toPoint())) emit Click();
}

}  // namespace zv
