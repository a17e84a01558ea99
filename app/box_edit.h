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
// The box keeps what it painted (its ground, frame and text) and, when only some runs of its
// text changed, as a held step button changes the hour, draws only their columns again before
// it shows the kept picture; the pixels are those a whole paint gives.
//
// A note (why a text was refused) shows at once just below the box (or below the widget set
// with SetNoteBelow), in the look of a tooltip, whatever the pointer and the mouse buttons do
// then. Notes never cover one another, nor the control that has the keyboard: a note that
// would goes below the others, or above the box where the screen ends. It goes when the box
// is edited, at the next mouse press, when the pointer comes to rest on a control it covers
// (which then gets its own tooltip), or after a while, like a tooltip.
//
// With a widest width set (SetWidestWhileFocused), the box grows to the right while it has the
// keyboard, up to that width, so that a long text being typed shows whole; it stands over its
// neighbours then and takes its own width back when the keyboard leaves it.

#include <QFont>
#include <QImage>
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
            // The columns its ink may reach, from InkLeft to InkRight - 1 (its glyphs'
            // outlines and two pixels for what antialiasing and hinting add; none for blanks).
            int InkLeft = 0;
            int InkRight = 0;
        };
        std::vector<Run> Runs;
    };
    Layout CurrentLayout() const;
    // The cursor position nearest to x.
    int PositionAt(double x) const;

    // Shows text at once, as the box's text, before the line edit takes it: the line edit's own
    // layout of a new text and its signals were the largest part of a held button's step in
    // the box. A held button shows each step's text so, and SettleText then gives the line
    // edit the last one; any input to the box (a key, the mouse, the focus, a drop) settles it
    // first, so that what is edited is what shows. The cursor stands at its end and nothing is
    // selected meanwhile, as after setText. A box that grows while focused takes it at once.
    void ShowPassingText(const QString& text);
    void SettleText();
    // What the box shows: the passing text, or the line edit's.
    QString ShownText() const { return passing_ ? passingText_ : text(); }

    void ShowNote(const QString& note);
    void HideNote();

    // Marks the box as holding a text typed and not yet applied: a pale amber ground inside an
    // amber frame, until it is applied or set again.
    void SetTyped(bool typed);
    bool Typed() const { return typed_; }
    // The note on show, or nullptr.
    const QLabel* Note() const;
    // The note stands below widget (nullptr: below the box itself).
    void SetNoteBelow(const QWidget* widget);
    // The run of digits the cursor stands in or after (0 the first), for a box with parts.
    int PartAtCursor() const;

    // The widest the box grows to while it has the keyboard (0: it keeps its width), and the
    // rightmost column of its parent it may reach; it grows to the left beyond that.
    void SetWidestWhileFocused(int pixels, int rightmost);

  signals:
    // Up or Down in a box with parts: the part the cursor is in, +1 for Up and -1 for Down;
    // then the same with pressed false when the key is let go. The key's repeats are no new
    // presses, so that a held key steps as a held button does.
    void PartKey(int part, int direction, bool pressed);

  protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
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
    void PlaceNote();
    void FitWidth();
    struct KeptPicture;
    std::optional<Layout> PartLayout(const QString& text, const QFont& font) const;
    Layout PlainLayout(const QString& text) const;
    void RestartBlink();
    // The columns a run's ink may reach, within the frame.
    QRect InkColumns(const Layout::Run& run) const;
    // The ground, the frame and the text in the text colour, within clip.
    void DrawBox(QPainter& painter, const Layout& layout, const QString& text,
                 const QRect& clip) const;
    void DrawRuns(QPainter& painter, const Layout& layout, const QString& text,
                  const QColor& colour, const QRect& within) const;
    // Brings the kept picture to the box as it is now, in the format of the device painted.
    const QImage& KeptImage(const Layout& layout, const QString& text, QImage::Format format);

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
    const QWidget* noteBelow_ = nullptr;
    int widest_ = 0;
    int heldPartKey_ = 0;  // Qt::Key_Up or Qt::Key_Down while held; 0: none
    int heldPart_ = 0;
    int rightmost_ = 0;
    QRect ownGeometry_;     // the box's own place, while it is grown
    bool passing_ = false;  // passingText_ shows, not yet the line edit's text
    QString passingText_;
    std::unique_ptr<KeptPicture> kept_;
    // The last layout in parts and what it was made for (Height -1: none).
    struct PartMemo {
        QString Text;
        QFont Font;
        int Height = -1;
        std::optional<Layout> Made;
    };
    mutable PartMemo partMemo_;
};

}  // namespace zv
