#pragma once
// The window's own kinds of control: picture buttons that report press and release,
// picture boxes that show a Surface, the world map and the clickable help picture.

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

class QKeyEvent;
class QPainter;

#include "platform/surface.h"

namespace zv {

// A surface as a picture, sharing its pixels (valid while the surface keeps its size).
QImage ImageOf(const Surface& surface);

// A button with a picture. Any mouse button presses it; each press and each release is
// reported with the button's index in its array. Tab reaches it, and Space or Enter held on
// it press it as a mouse button does (the key's repeats are no new presses).
class PictureButton : public QWidget {
    Q_OBJECT
  public:
    PictureButton(int index, const QPixmap& picture, QWidget* parent);
    int Index() const { return index_; }

  signals:
    void MouseDown(int index);
    void MouseUp(int index);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void LetGoOfKey();

    int index_;
    QPixmap picture_;
    bool down_ = false;
    bool keyDown_ = false;  // pressed by Space or Enter, not yet let go
};

// Whether a key presses a button: Space, Return or Enter, without modifiers.
bool IsPressKey(const QKeyEvent& key);
// The dotted frame of a control that has the keyboard, inset from its edge.
void DrawFocusFrame(QPainter& painter, const QRect& rect);

// A borderless picture box that shows a surface drawn elsewhere, and reports the mouse. One
// that takes the keyboard (a focus policy set) reports Space and Enter as Activated.
class SurfaceView : public QWidget {
    Q_OBJECT
  public:
    explicit SurfaceView(QWidget* parent);
    // The surface shown from now on (nullptr: the light grey back colour).
    void SetSurface(const Surface* surface);
    // The surface's pixels changed within rows top to bottom - 1 (all of them by default):
    // only those reach the screen again.
    void SurfaceChanged(int top = 0, int bottom = -1);

  signals:
    void MouseDown(Qt::MouseButton button, Qt::MouseButtons buttons, QPointF position);
    void MouseMove(Qt::MouseButtons buttons, QPointF position);
    void Activated();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    const Surface* surface_ = nullptr;
};

// The drawing area of the world map: the map picture, and over it the cross-hair that
// the place last drawn left there (a clear shows the bare map again). Tab reaches it; its
// arrow keys held nudge the place as the nudge buttons do (index 0 west, 1 east, 2 north,
// 3 south).
class MapCanvas : public QWidget {
    Q_OBJECT
  public:
    MapCanvas(const QImage& map, QWidget* parent);

    void Clear();
    void DrawCrossHair(int column, int row);
    int CrossHairColumn() const { return column_; }
    int CrossHairRow() const { return row_; }
    // What the map shows now, at its own size.
    QImage Picture() const;

  signals:
    void MouseDown(Qt::MouseButton button, Qt::MouseButtons buttons, QPointF position);
    void MouseMove(Qt::MouseButtons buttons, QPointF position);
    void NudgeKey(int index, bool pressed);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    int heldNudge_ = -1;  // the arrow key held, by nudge index
    QImage map_;
    int column_ = -1;  // -1: no cross-hair
    int row_ = -1;
};

// The map's picture box: a one-pixel border round the drawing area.
class MapBox : public QWidget {
    Q_OBJECT
  public:
    MapBox(const QImage& map, QWidget* parent);
    MapCanvas* Canvas() const { return canvas_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    MapCanvas* canvas_;
};

// A picture that reports a click of the left mouse button, or Space or Enter once Tab has
// reached it.
class ClickImage : public QLabel {
    Q_OBJECT
  public:
    explicit ClickImage(QWidget* parent);

  signals:
    void Click();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    bool pressed_ = false;
};

}  // namespace zv
