#include "app/box_edit.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QRawFont>
#include <QScreen>
#include <QStyleHints>
#include <QTextLayout>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <vector>

namespace zv {
namespace {

// The frame and a pixel of air on either side of the text.
constexpr double kMargin = 2;
// A text typed and not yet applied: the ground and the frame of the box.
const QColor kTypedGround(255, 240, 190);
const QColor kTypedFrame(200, 140, 0);
// Narrowing is tried only on texts that could fit a box at all; longer ones scroll.
constexpr int kLongestNarrowed = 64;

// A short text set on one line in one font: the x of each cursor position from its left edge,
// and its glyphs, placed with the line's top at 0; the columns their ink may reach, from the
// left edge.
struct Shaped {
    std::vector<double> Xs;
    QList<QGlyphRun> Glyphs;
    double Ascent = 0;
    int InkLeft = 0;
    int InkRight = 0;
};

struct TextHash {
    std::size_t operator()(const QString& text) const { return qHash(text); }
};

}  // namespace

// Texts are shaped once and kept, per box: a box's text changes a piece at a time (a held
// button steps the hour, and the day, month and year stay), and shaping every piece anew at
// every paint was most of what the window spent on a step beyond the chart's own drawing.
struct BoxEdit::ShapeCache {
    // Per font (the box's own and its narrowed forms), per text. A text's shape stays where
    // it is until Trim.
    std::vector<std::pair<QFont, std::unordered_map<QString, Shaped, TextHash>>> Kept;

    // Forgets every shape when there are many: before a layout, not while one is made.
    void Trim() {
        std::size_t count = Kept.size();
        for (const auto& entry : Kept) count += entry.second.size();
        if (Kept.size() >= 16 || count >= 4096) Kept.clear();  // the pieces of a few thousand texts
    }

    const Shaped& Get(const QString& text, const QFont& font) {
        auto inFont = std::find_if(Kept.begin(), Kept.end(),
                                   [&font](const auto& entry) { return entry.first == font; });
        if (inFont == Kept.end()) {
            Kept.emplace_back(font, std::unordered_map<QString, Shaped, TextHash>());
            inFont = Kept.end() - 1;
        }
        auto& texts = inFont->second;
        if (const auto it = texts.find(text); it != texts.end()) return it->second;
        QTextLayout layout(text, font);
        layout.setCacheEnabled(true);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        Shaped shaped;
        shaped.Xs.assign(static_cast<std::size_t>(text.size()) + 1, 0.0);
        if (line.isValid()) {
            for (int i = 0; i <= text.size(); ++i)
                shaped.Xs[static_cast<std::size_t>(i)] = line.cursorToX(i);
            shaped.Glyphs = layout.glyphRuns();
            shaped.Ascent = line.ascent();
        }
        // The outlines' bounds, so that a blank has none and a neighbour's change leaves a
        // run alone.
        QRectF ink;
        for (const QGlyphRun& glyphs : shaped.Glyphs) {
            const QRawFont raw = glyphs.rawFont();
            const QList<quint32> indexes = glyphs.glyphIndexes();
            const QList<QPointF> positions = glyphs.positions();
            for (qsizetype g = 0; g < indexes.size() && g < positions.size(); ++g) {
                const QRectF outline = raw.boundingRect(indexes[g]).translated(positions[g]);
                if (!outline.isEmpty()) ink = ink.isNull() ? outline : ink.united(outline);
            }
        }
        if (!ink.isNull()) {
            shaped.InkLeft = static_cast<int>(std::floor(ink.left())) - 2;
            shaped.InkRight = static_cast<int>(std::ceil(ink.right())) + 2;
        }
        return texts.emplace(text, std::move(shaped)).first->second;
    }
    double Width(const QString& text, const QFont& font) { return Get(text, font).Xs.back(); }
};

// What the box painted last, without selection or cursor: ground, frame and the text in the
// text colour, and what they were drawn from.
struct BoxEdit::KeptPicture {
    QImage Image;
    QString Text;
    Layout Drawn;
    QColor Ground;
    QColor Frame;
    QColor Ink;
};

namespace {

// Whether two layouts put the same glyphs in the same places.
bool SameDrawing(const BoxEdit::Layout& a, const BoxEdit::Layout& b) {
    if (a.InParts != b.InParts || a.Baseline != b.Baseline || a.Runs.size() != b.Runs.size() ||
        !(a.Font == b.Font))
        return false;
    for (std::size_t i = 0; i < a.Runs.size(); ++i) {
        if (a.Runs[i].From != b.Runs[i].From || a.Runs[i].Length != b.Runs[i].Length ||
            a.Runs[i].X != b.Runs[i].X)
            return false;
    }
    return true;
}

// The format of the picture a painter draws into, when a kept picture copied there 1:1 gives
// the pixels that drawing there would: an image, unscaled, at whole-pixel offsets.
std::optional<QImage::Format> KeepableFormat(QPainter& painter) {
    const QPaintEngine* engine = painter.paintEngine();
    const QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image) return std::nullopt;
    const auto* image = static_cast<const QImage*>(device);
    const QTransform transform = painter.deviceTransform();
    if (image->devicePixelRatio() != 1 || transform.type() > QTransform::TxTranslate ||
        transform.dx() != std::round(transform.dx()) ||
        transform.dy() != std::round(transform.dy()))
        return std::nullopt;
    switch (image->format()) {
        case QImage::Format_RGB32:
        case QImage::Format_ARGB32:
        case QImage::Format_ARGB32_Premultiplied:
            return image->format();
        default:
            return std::nullopt;
    }
}

double BaselineOf(const QFont& font, int height) {
    const QFontMetricsF metrics(font);
    return std::round((height - (metrics.ascent() + metrics.descent())) / 2 + metrics.ascent());
}

bool IsDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

}  // namespace

BoxEdit::~BoxEdit() = default;

BoxEdit::BoxEdit(QWidget* parent)
    : QLineEdit(parent),
      shapes_(std::make_unique<ShapeCache>()),
      kept_(std::make_unique<KeptPicture>()) {
    setFrame(false);
    setTextMargins(0, 0, 0, 0);
    // Its paint covers every pixel, so nothing behind it is painted first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    blink_.setTimerType(Qt::CoarseTimer);
    connect(&blink_, &QTimer::timeout, this, [this] {
        cursorShown_ = !cursorShown_;
        update();
    });
    connect(this, &QLineEdit::cursorPositionChanged, this, &BoxEdit::RestartBlink);
    connect(this, &QLineEdit::textChanged, this, &BoxEdit::RestartBlink);
    // A text set or typed while one passes is the box's from then on.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!passing_) return;
        passing_ = false;
        removeEventFilter(this);
        passingText_.clear();
    });
    connect(this, &QLineEdit::textChanged, this, &BoxEdit::FitWidth);
    connect(this, &QLineEdit::selectionChanged, this, &BoxEdit::RestartBlink);
    noteTimer_.setSingleShot(true);
    connect(&noteTimer_, &QTimer::timeout, this, &BoxEdit::HideNote);
    connect(this, &QLineEdit::textEdited, this, &BoxEdit::HideNote);
}

void BoxEdit::ShowNote(const QString& note) {
    if (!note_) {
        // Clicks go through it to what it covers (the date's down buttons).
        note_ =
            new QLabel(this, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput);
        note_->setObjectName("boxNote");
        note_->setPalette(QToolTip::palette());
        note_->setFont(QToolTip::font());
        note_->setForegroundRole(QPalette::ToolTipText);
        note_->setBackgroundRole(QPalette::ToolTipBase);
        note_->setAutoFillBackground(true);
        note_->setFrameStyle(QFrame::Box | QFrame::Plain);
        note_->setMargin(2);
        note_->setTextFormat(Qt::PlainText);
        // A long note wraps, as a tooltip does, rather than running off its edge.
        note_->setWordWrap(true);
    }
    note_->setText(note);
    // One line where it fits in 60 characters' width, else wrapped in lines of that width.
    int natural = 0;
    for (const QString& line : note.split('\n'))
        natural = std::max(natural, note_->fontMetrics().horizontalAdvance(line));
    natural += 2 * (note_->margin() + note_->frameWidth()) + 2;
    note_->setFixedWidth(std::min(natural, note_->fontMetrics().averageCharWidth() * 60));
    note_->adjustSize();
    note_->hide();  // not in the way of its own placing
    PlaceNote();
    note_->show();
    note_->raise();
    qApp->installEventFilter(this);
    noteTimer_.start(10'000 + 40 * static_cast<int>(note.size()));  // as long as a tooltip's
}

// Below the box (or its widget below), under every note already there that it would cover
// and under the control that has the keyboard; above the box, the same way up, where the
// screen ends.
void BoxEdit::PlaceNote() {
    const QWidget* below = noteBelow_ ? noteBelow_ : this;
    const int top = below->mapToGlobal(QPoint(0, below->height())).y() + 2;
    QPoint at(mapToGlobal(QPoint(0, 0)).x(), top);
    QRect area(QPoint(-100000, -100000), QPoint(100000, 100000));
    if (const QScreen* shown = screen()) area = shown->availableGeometry();
    at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - note_->width())));

    // What a note may not cover: the other notes of the window and the control in use.
    std::vector<QRect> taken;
    for (const BoxEdit* other : window()->findChildren<BoxEdit*>()) {
        if (other != this && other->Note()) taken.push_back(other->Note()->geometry());
    }
    if (const QWidget* focused = QApplication::focusWidget();
        focused && focused != this && focused->window() == window()) {
        taken.emplace_back(focused->mapToGlobal(QPoint(0, 0)), focused->size());
    }
    const auto placed = [&](int direction, int start) {
        QRect rect(QPoint(at.x(), start), note_->size());
        for (bool moved = true; moved;) {
            moved = false;
            for (const QRect& other : taken) {
                if (!rect.intersects(other.adjusted(-1, -1, 1, 1))) continue;
                rect.moveTop(direction > 0 ? other.bottom() + 3 : other.top() - 3 - rect.height());
                moved = true;
            }
        }
        return rect;
    };
    QRect rect = placed(+1, top);
    if (rect.bottom() > area.bottom()) {
        rect = placed(-1, mapToGlobal(QPoint(0, 0)).y() - 2 - note_->height());
    }
    note_->move(rect.topLeft());
}

int BoxEdit::PartAtCursor() const {
    const QString shown = text();
    const int cursor = cursorPosition();
    int part = -1;
    for (int i = 0; i < shown.size();) {
        if (!IsDigit(shown[i])) {
            ++i;
            continue;
        }
        int end = i;
        while (end < shown.size() && IsDigit(shown[end])) ++end;
        if (i > cursor) break;  // the runs after the cursor
        ++part;
        i = end;
    }
    return std::max(part, 0);
}

void BoxEdit::keyPressEvent(QKeyEvent* event) {
    const bool arrow = (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) &&
                       (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (!arrow || parts_.empty()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    event->accept();
    if (event->isAutoRepeat() || heldPartKey_ != 0) return;
    heldPartKey_ = event->key();
    heldPart_ = PartAtCursor();
    emit PartKey(heldPart_, heldPartKey_ == Qt::Key_Up ? +1 : -1, true);  // held: steps in here
}

void BoxEdit::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() != heldPartKey_ || heldPartKey_ == 0) {
        QLineEdit::keyReleaseEvent(event);
        return;
    }
    event->accept();
    if (event->isAutoRepeat()) return;
    const int direction = heldPartKey_ == Qt::Key_Up ? +1 : -1;
    heldPartKey_ = 0;
    emit PartKey(heldPart_, direction, false);
}

void BoxEdit::SetNoteBelow(const QWidget* widget) {
    noteBelow_ = widget;
}

void BoxEdit::SetWidestWhileFocused(int pixels, int rightmost) {
    widest_ = std::max(0, pixels);
    rightmost_ = rightmost;
}

// While it has the keyboard, wide enough for its text (up to its widest), over its neighbours.
void BoxEdit::FitWidth() {
    if (widest_ <= 0) return;
    if (!hasFocus()) {
        if (ownGeometry_.isValid()) setGeometry(ownGeometry_);
        ownGeometry_ = QRect();
        return;
    }
    if (!ownGeometry_.isValid()) ownGeometry_ = geometry();
    const double needed = shapes_->Width(text(), font()) + 2 * kMargin + 2;
    const int width =
        std::clamp(static_cast<int>(std::ceil(needed)), ownGeometry_.width(), widest_);
    const int left = std::max(0, std::min(ownGeometry_.left(), rightmost_ + 1 - width));
    if (geometry() != QRect(left, ownGeometry_.top(), width, ownGeometry_.height())) {
        setGeometry(left, ownGeometry_.top(), width, ownGeometry_.height());
    }
    raise();
}

void BoxEdit::HideNote() {
    noteTimer_.stop();
    qApp->removeEventFilter(this);
    if (note_) note_->hide();
}

void BoxEdit::SetTyped(bool typed) {
    if (typed_ == typed) return;
    typed_ = typed;
    update();
}

void BoxEdit::ShowPassingText(const QString& text) {
    if (widest_ > 0) {  // its width follows its text
        SettleText();
        setText(text);
        return;
    }
    if (!passing_) {
        if (text == this->text()) return;
        passing_ = true;
        // Ahead of every other filter of the box (the window's reads the keys): input settles
        // the text before anything sees it.
        installEventFilter(this);
    }
    passingText_ = text;
    RestartBlink();  // as a new text does: the cursor shown at once
}

void BoxEdit::SettleText() {
    if (!passing_) return;
    passing_ = false;
    removeEventFilter(this);
    setText(passingText_);
    passingText_.clear();
}

const QLabel* BoxEdit::Note() const {
    return note_ && note_->isVisible() ? note_ : nullptr;
}

bool BoxEdit::event(QEvent* event) {
    // The tooltip says what the note says, and more: the note makes way for it.
    if (event->type() == QEvent::ToolTip && Note()) HideNote();
    return QLineEdit::event(event);
}

bool BoxEdit::eventFilter(QObject* watched, QEvent* event) {
    if (passing_ && watched == this) {
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::InputMethod:
            case QEvent::FocusIn:
            case QEvent::FocusOut:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::ContextMenu:
            case QEvent::DragEnter:
            case QEvent::Drop:
                SettleText();
                break;
            default:
                break;
        }
    }
    if (event->type() == QEvent::MouseButtonPress) HideNote();
    // The pointer at rest on a control under the note: the note goes, the control's tip shows.
    if (event->type() == QEvent::ToolTip && note_ && note_->isVisible() && watched != this) {
        if (const auto* widget = qobject_cast<const QWidget*>(watched);
            widget && widget->isVisible() && !widget->isWindow() &&
            QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size())
                .intersects(note_->geometry())) {
            HideNote();
        }
    }
    return QLineEdit::eventFilter(watched, event);
}

void BoxEdit::SetParts(std::vector<BoxPart> parts) {
    parts_ = std::move(parts);
    partMemo_.Height = -1;
    update();
}

void BoxEdit::SetLeastStretch(int percent) {
    leastStretch_ = std::clamp(percent, 1, 100);
    update();
}

std::optional<BoxEdit::Layout> BoxEdit::PartLayout(const QString& text, const QFont& font) const {
    if (text.isEmpty() || !IsDigit(text[0])) return std::nullopt;
    shapes_->Trim();
    // Alternating runs: digits, what stands between, digits, ...
    struct Piece {
        int From;
        int Length;
        bool Digits;
    };
    std::vector<Piece> pieces;
    for (int i = 0; i < text.size();) {
        const bool digits = IsDigit(text[i]);
        int end = i;
        while (end < text.size() && IsDigit(text[end]) == digits) {
            if (!digits && text[end].isLetter()) return std::nullopt;
            ++end;
        }
        pieces.push_back({i, end - i, digits});
        i = end;
    }
    const std::size_t runs = (pieces.size() + 1) / 2;
    // A trailing separator needs a part after it.
    if (runs > parts_.size() || (!pieces.back().Digits && runs == parts_.size())) {
        return std::nullopt;
    }

    Layout layout;
    layout.Font = font;
    layout.InParts = true;
    layout.Baseline = BaselineOf(font, height());
    layout.Edges.assign(static_cast<std::size_t>(text.size()) + 1, 0.0);
    std::vector<double> lefts(static_cast<std::size_t>(text.size()), 0.0);
    std::vector<double> rights(static_cast<std::size_t>(text.size()), 0.0);
    double lastRight = -1e9;
    for (std::size_t p = 0; p < pieces.size(); ++p) {
        const Piece& piece = pieces[p];
        const Shaped& shape = shapes_->Get(text.mid(piece.From, piece.Length), font);
        const std::vector<double>& xs = shape.Xs;
        const double width = xs.back();
        const BoxPart& part = parts_[p / 2];
        double x = 0;
        if (piece.Digits) {
            // Inside its part with a pixel to spare on either side.
            if (width > part.Width - 2) return std::nullopt;
            x = std::round(part.Centre - width / 2);
        } else {
            // Centred between this part and the next, clear of both runs.
            const BoxPart& next = parts_[p / 2 + 1];
            const double gapLeft = part.Centre + part.Width / 2;
            const double gapRight = next.Centre - next.Width / 2;
            x = std::round((gapLeft + gapRight) / 2 - width / 2);
            double nextLeft = gapRight;
            if (p + 1 < pieces.size()) {
                const double nextWidth =
                    shapes_->Width(text.mid(pieces[p + 1].From, pieces[p + 1].Length), font);
                nextLeft = std::round(next.Centre - nextWidth / 2);
            }
            if (x + width > nextLeft + 0.5) return std::nullopt;
        }
        if (x < lastRight - 0.5) return std::nullopt;
        lastRight = x + width;
        const int left = static_cast<int>(x);  // x is whole
        layout.Runs.push_back(
            {piece.From, piece.Length, x, left + shape.InkLeft, left + shape.InkRight});
        for (int i = 0; i < piece.Length; ++i) {
            lefts[static_cast<std::size_t>(piece.From + i)] = x + xs[static_cast<std::size_t>(i)];
            rights[static_cast<std::size_t>(piece.From + i)] =
                x + xs[static_cast<std::size_t>(i) + 1];
        }
    }
    // Between the characters of a run the cursor stands where they meet; between two runs,
    // halfway across the gap.
    const auto n = static_cast<std::size_t>(text.size());
    layout.Edges[0] = lefts[0];
    layout.Edges[n] = rights[n - 1];
    for (std::size_t i = 1; i < n; ++i) layout.Edges[i] = (rights[i - 1] + lefts[i]) / 2;
    return layout;
}

BoxEdit::Layout BoxEdit::PlainLayout(const QString& text) const {
    Layout layout;
    layout.Font = font();
    const double room = width() - 2 * kMargin;
    shapes_->Trim();
    std::vector<double> xs = shapes_->Get(text, layout.Font).Xs;
    if (xs.back() > room && leastStretch_ < 100 && text.size() <= kLongestNarrowed) {
        // The widest stretch at which the text fits, if any does.
        const int first = std::min(99, static_cast<int>(std::floor(100 * room / xs.back())));
        for (int stretch = std::max(first, leastStretch_); stretch >= leastStretch_; --stretch) {
            QFont narrowed = font();
            narrowed.setStretch(stretch);
            std::vector<double> narrowedXs = shapes_->Get(text, narrowed).Xs;
            const bool fits = narrowedXs.back() <= room;
            if (fits || stretch == leastStretch_) {
                layout.Font = narrowed;
                xs = std::move(narrowedXs);
            }
            if (fits) break;
        }
    }
    layout.Baseline = BaselineOf(layout.Font, height());
    // Scrolled only when it is still too wide: just far enough to show the cursor.
    const double overflow = xs.back() - room;
    if (overflow <= 0) {
        scroll_ = 0;
    } else {
        const double cursor =
            xs[static_cast<std::size_t>(passing_ ? text.size() : cursorPosition())];
        if (cursor - scroll_ > room) scroll_ = cursor - room;
        if (cursor - scroll_ < 0) scroll_ = cursor;
        scroll_ = std::round(std::clamp(scroll_, 0.0, overflow));
    }
    const double x = kMargin - scroll_;
    const Shaped& shape = shapes_->Get(text, layout.Font);
    const bool inked = shape.InkRight > shape.InkLeft;
    layout.Runs.push_back({0, static_cast<int>(text.size()), x,
                           inked ? static_cast<int>(std::floor(x)) + shape.InkLeft : 0,
                           inked ? static_cast<int>(std::ceil(x)) + shape.InkRight : 0});
    layout.Edges.reserve(xs.size());
    for (const double at : xs) layout.Edges.push_back(x + at);
    return layout;
}

BoxEdit::Layout BoxEdit::CurrentLayout() const {
    const QString shown = ShownText();
    if (!parts_.empty()) {
        if (partMemo_.Height != height() || partMemo_.Text != shown ||
            !(partMemo_.Font == font())) {
            partMemo_.Made = PartLayout(shown, font());
            partMemo_.Text = shown;
            partMemo_.Font = font();
            partMemo_.Height = height();
        }
        if (partMemo_.Made) return *partMemo_.Made;
    }
    return PlainLayout(shown);
}

int BoxEdit::PositionAt(double x) const {
    const Layout layout = CurrentLayout();
    int best = 0;
    for (std::size_t i = 1; i < layout.Edges.size(); ++i) {
        if (std::fabs(layout.Edges[i] - x) < std::fabs(layout.Edges[best] - x))
            best = static_cast<int>(i);
    }
    return best;
}

QRect BoxEdit::InkColumns(const Layout::Run& run) const {
    return QRect(run.InkLeft, 1, run.InkRight - run.InkLeft, height() - 2) &
           rect().adjusted(1, 1, -1, -1);
}

void BoxEdit::DrawRuns(QPainter& painter, const Layout& layout, const QString& text,
                       const QColor& colour, const QRect& within) const {
    const bool whole = within.contains(rect().adjusted(1, 1, -1, -1));
    painter.setPen(colour);
    for (const Layout::Run& run : layout.Runs) {
        if (!whole && !InkColumns(run).intersects(within)) continue;
        const Shaped& piece = shapes_->Get(text.mid(run.From, run.Length), layout.Font);
        for (const QGlyphRun& glyphs : piece.Glyphs)
            painter.drawGlyphRun(QPointF(run.X, layout.Baseline - piece.Ascent), glyphs);
    }
}

void BoxEdit::DrawBox(QPainter& painter, const Layout& layout, const QString& text,
                      const QRect& clip) const {
    const QRect inside = rect().adjusted(1, 1, -1, -1);
    const QColor ground = typed_ ? kTypedGround : palette().color(QPalette::Base);
    if (inside.contains(clip)) {
        painter.setClipRect(clip);
        painter.fillRect(clip, ground);
    } else {
        painter.setClipRect(clip);
        painter.fillRect(rect(), ground);
        // A frame one pixel wide, grey, or amber round a text typed and not yet applied (focus
        // shows as the blinking cursor), as four filled edges: the same pixels as an outlined
        // rectangle, in a fraction of its time.
        const QColor frame = typed_ ? kTypedFrame : QColor(128, 128, 128);
        painter.fillRect(QRect(0, 0, width(), 1), frame);
        painter.fillRect(QRect(0, height() - 1, width(), 1), frame);
        painter.fillRect(QRect(0, 1, 1, height() - 2), frame);
        painter.fillRect(QRect(width() - 1, 1, 1, height() - 2), frame);
        painter.setClipRect(inside & clip);
    }
    painter.setFont(layout.Font);
    DrawRuns(painter, layout, text, palette().color(QPalette::Text), inside & clip);
}

const QImage& BoxEdit::KeptImage(const Layout& layout, const QString& text, QImage::Format format) {
    KeptPicture& kept = *kept_;
    const QColor ground = typed_ ? kTypedGround : palette().color(QPalette::Base);
    const QColor frame = typed_ ? kTypedFrame : QColor(128, 128, 128);
    const QColor ink = palette().color(QPalette::Text);
    QRect dirty;
    if (kept.Image.size() != size() || kept.Image.format() != format || kept.Ground != ground ||
        kept.Frame != frame || kept.Ink != ink) {
        kept.Image = QImage(size(), format);
        dirty = rect();
    } else if (kept.Text == text && SameDrawing(kept.Drawn, layout)) {
        return kept.Image;
    } else if (layout.InParts && kept.Drawn.InParts &&
               kept.Drawn.Runs.size() == layout.Runs.size() && kept.Drawn.Font == layout.Font &&
               kept.Drawn.Baseline == layout.Baseline) {
        // The runs in parts that moved or changed, where they were and where they are.
        for (std::size_t i = 0; i < layout.Runs.size(); ++i) {
            const Layout::Run& was = kept.Drawn.Runs[i];
            const Layout::Run& is = layout.Runs[i];
            if (was.X == is.X && QStringView(kept.Text).mid(was.From, was.Length) ==
                                     QStringView(text).mid(is.From, is.Length))
                continue;
            dirty |= InkColumns(was);
            dirty |= InkColumns(is);
        }
    } else {
        dirty = rect();
    }
    if (!dirty.isEmpty()) {
        QPainter painter(&kept.Image);
        DrawBox(painter, layout, text, dirty);
    }
    kept.Text = text;
    kept.Drawn = layout;
    kept.Ground = ground;
    kept.Frame = frame;
    kept.Ink = ink;
    return kept.Image;
}

void BoxEdit::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& colours = palette();
    const QRect inside = rect().adjusted(1, 1, -1, -1);
    const Layout layout = CurrentLayout();
    const QString shown = ShownText();
    if (const std::optional<QImage::Format> format = KeepableFormat(painter)) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, KeptImage(layout, shown, *format));
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    } else {
        DrawBox(painter, layout, shown, rect());
    }

    // The selection over the text, and the cursor.
    const QFontMetricsF metrics(layout.Font);
    const int top = static_cast<int>(std::floor(layout.Baseline - metrics.ascent()));
    const int bottom = static_cast<int>(std::ceil(layout.Baseline + metrics.descent()));
    const bool selected = hasSelectedText() && !passing_;
    if (selected) {
        const int from =
            static_cast<int>(std::round(layout.Edges[static_cast<std::size_t>(selectionStart())]));
        const int to =
            static_cast<int>(std::round(layout.Edges[static_cast<std::size_t>(selectionEnd())]));
        const QRect selection = QRect(QPoint(from, top), QPoint(to - 1, bottom - 1)) & inside;
        if (!selection.isEmpty()) {
            painter.setClipRect(selection);
            painter.fillRect(selection, colours.color(QPalette::Highlight));
            painter.setFont(layout.Font);
            DrawRuns(painter, layout, shown, colours.color(QPalette::HighlightedText), inside);
        }
    }
    painter.setClipRect(inside);
    if (hasFocus() && cursorShown_ && !selected && !isReadOnly()) {
        const int cursor = passing_ ? static_cast<int>(shown.size()) : cursorPosition();
        const int x = static_cast<int>(std::round(layout.Edges[static_cast<std::size_t>(cursor)]));
        painter.fillRect(QRect(x, top, 1, bottom - top), colours.color(QPalette::Text));
    }
}

void BoxEdit::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QLineEdit::mousePressEvent(event);
        return;
    }
    event->accept();
    if (!hasFocus()) setFocus(Qt::MouseFocusReason);
    const int at = PositionAt(event->position().x());
    if (event->modifiers() & Qt::ShiftModifier) {
        if (!hasSelectedText()) anchor_ = cursorPosition();
        setSelection(anchor_, at - anchor_);
    } else {
        deselect();
        setCursorPosition(at);
        anchor_ = at;
    }
    selecting_ = true;
}

void BoxEdit::mouseMoveEvent(QMouseEvent* event) {
    if (!selecting_ || !(event->buttons() & Qt::LeftButton)) {
        QLineEdit::mouseMoveEvent(event);
        return;
    }
    event->accept();
    const int at = PositionAt(event->position().x());
    if (at == anchor_) {
        deselect();
        setCursorPosition(at);
    } else {
        setSelection(anchor_, at - anchor_);
    }
}

void BoxEdit::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QLineEdit::mouseReleaseEvent(event);  // the middle button pastes
        return;
    }
    event->accept();
    selecting_ = false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (hasSelectedText() && clipboard && clipboard->supportsSelection()) {
        clipboard->setText(selectedText(), QClipboard::Selection);
    }
}

// Selects the run under the pointer: a part's digits, or what stands between two parts.
void BoxEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || text().isEmpty()) {
        QLineEdit::mouseDoubleClickEvent(event);
        return;
    }
    event->accept();
    const Layout layout = CurrentLayout();
    const QString shown = text();
    const double x = event->position().x();
    int under = 0;
    for (int i = 0; i < shown.size(); ++i) {
        if (x >= layout.Edges[static_cast<std::size_t>(i)]) under = i;
    }
    const bool digits = IsDigit(shown[under]);
    int from = under;
    int to = under + 1;
    while (from > 0 && IsDigit(shown[from - 1]) == digits) --from;
    while (to < shown.size() && IsDigit(shown[to]) == digits) ++to;
    setSelection(from, to - from);
    anchor_ = from;
    selecting_ = false;
}

void BoxEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    FitWidth();
    RestartBlink();
}

void BoxEdit::focusOutEvent(QFocusEvent* event) {
    if (heldPartKey_ != 0) {  // a held key goes with the keyboard
        const int direction = heldPartKey_ == Qt::Key_Up ? +1 : -1;
        heldPartKey_ = 0;
        emit PartKey(heldPart_, direction, false);
    }
    QLineEdit::focusOutEvent(event);
    FitWidth();
    blink_.stop();
    update();
}

void BoxEdit::RestartBlink() {
    cursorShown_ = true;
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    if (hasFocus() && flash > 0) {
        blink_.start(flash / 2);
    } else {
        blink_.stop();
    }
    update();
}

}  // namespace zv
