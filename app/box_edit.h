#pragma once
// The window's text boxes: a line edit that lays out and draws its own text, so that what it
// holds shows where the window needs it and whole.
//
// With parts set (the date box), each run of digits of the text stands centred in its part,
// the first run in the first part and so on, and the characters between two runs stand
// centred between the parts: the day under the day's buttons, the year under the year's. A
// text that does not fit that pattern (more runs than parts, a run wider than its part,
// letters) is laid out plainly. A plain text starts at the left margin; one that is wider
// than the box is narrowed as far as a least stretch allows, and scrolled to keep the cursor
// in view only when even that is too wide, so that the values the boxes are made for always
// show from their first character to their last.
//
// The mouse places the cursor and selects by the same layout (click, drag, shift-click,
// double-click on a run); the cursor blinks as the desktop says; keyboard editing, the
// context menu and the clipboard are the line edit's own.
//
// A text typed and not yet applied is marked so (SetTyped), for the window to say so.
//
// A note (why a text was refused, what it was read as) shows at once just below the box, in
// the look of a tooltip, whatever the pointer and the mouse buttons do then; it goes when the
// box is edited, at the next mouse press, or after a while, like a tooltip.

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <memory>
#include <optional>
#include <vector>

namespace zv {

// A part of a box's text: where its run of digits is centred and how wide it may be, in the
// box's own pixels.
struct BoxPart {
    double Centre;
    double Width;
};

class BoxEdit : public QLineEdit {
    Q_OBJECT
  public:
    explicit BoxEdit(QWidget* parent);
    ~BoxEdit() override;

    void SetParts(std::vector<BoxPart> parts);
    // The least horizontal stretch, in percent, that a plain text may be narrowed to.
    void SetLeastStretch(int percent);

    // How the text is drawn now.
    struct Layout {
        QFont Font;                 // the box's font, narrowed where the text needed it
        bool InParts = false;       // the runs stand in their parts
        double Baseline = 0;        // y of the text's baseline
        std::vector<double> Edges;  // x of each cursor position, 0 to the text's length
        struct Run {
            int From;
            int Length;
            double X;  // the left edge of its first character
        };
        std::vector<Run> Runs;
    };
    Layout CurrentLayout() const;
    // The cursor position nearest to x.
    int PositionAt(double x) const;

    void ShowNote(const QString& note);
    void HideNote();

    // Marks the box as holding a text typed and not yet applied: a pale amber ground inside an
    // amber frame, until it is applied or set again.
    void SetTyped(bool typed);
    bool Typed() const { return typed_; }
    // The note on show, or nullptr.
    const QLabel* Note() const;

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    struct ShapeCache;
    std::optional<Layout> PartLayout(const QString& text, const QFont& font) const;
    Layout PlainLayout(const QString& text) const;
    void RestartBlink();

    std::vector<BoxPart> parts_;
    int leastStretch_ = 100;
    mutable double scroll_ = 0;  // of a plain text wider than the box, kept between paints
    int anchor_ = 0;             // where a mouse selection started
    bool selecting_ = false;
    bool cursorShown_ = true;
    bool typed_ = false;
    QTimer blink_;
    QLabel* note_ = nullptr;
    QTimer noteTimer_;
    std::unique_ptr<ShapeCache> shapes_;
};

}  // namespace zv
