#pragma once
// The window's own kinds of control: picture buttons that report press and release,
// picture boxes that show a Surface, the world map and the clickable help picture.

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

#include "platform/surface.h"

namespace zv {

// A surface as a picture, sharing its pixels (valid while the surface keeps its size).
QImage ImageOf(const Surface& surface);

// A button with a picture. Any mouse button presses it; each press and each release is
// reported with the button's index in its array.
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
    void paintEvent(QPaintEvent* event) override;

  private:
    int index_;
    QPixmap picture_;
    bool down_ = false;
};

// A borderless picture box that shows a surface drawn elsewhere, and reports the mouse.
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

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    const Surface* surface_ = nullptr;
};

// The drawing area of the world map: the map picture, and over it the cross-hair that
// the place last drawn left there (a clear shows the bare map again).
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

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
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

// A picture that reports a click of the left mouse button.
class ClickImage : public QLabel {
    Q_OBJECT
  public:
    explicit ClickImage(QWidget* parent) : QLabel(parent) {}

  signals:
    void Click();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    bool pressed_ = false;
};

}  // namespace zv
