/*
 * Turns a ChartSettings into check boxes, combo boxes and spin boxes, and those back into a
 * ChartSettings. The constructor creates the controls from the vocabulary tables and ends with
 * Show, which fills them; the Defaults button runs Show again on a fresh value, and Chosen reads
 * the controls without changing them. The combo boxes carry the enum value as item data, while
 * points and aspects are found by index. shownOrder_ ties the two directions together: Show
 * records the order of the aspects it displayed and Chosen writes them back in that order.
 */
#include "app/chart_settings_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>

#include "chart/vocabulary.h"

namespace zv {
namespace {

// The length goes along because a string_view need not end in a null character.
QString Text(std::string_view view) {
    return QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size()));
}

// A label of the vocabularies in the window's language: the house systems, points and aspects
// whose names are words (the names of persons and places stay as they are).
QString Label(std::string_view english) {
    // The macro only marks the literals for the translation tools; the lookup is done by
    // translate() below, under the same context name. A label changed in the vocabulary must be
    // changed here too, or it no longer matches and is shown in English.
    static const char* const kLabels[] = {
        QT_TRANSLATE_NOOP("zv::ChartSettingsDialog", "Equal"),
        QT_TRANSLATE_NOOP("zv::ChartSettingsDialog", "Whole Sign"),
        QT_TRANSLATE_NOOP("zv::ChartSettingsDialog", "Topocentric"),
        QT_TRANSLATE_NOOP("zv::ChartSettingsDialog", "Meridian"),
        QT_TRANSLATE_NOOP("zv::ChartSettingsDialog", "True node"),
        QT_TRANSLATE_NOOP("zv::ChartSettingsDialog", "Mean Lilith"),
        QT_TRANSLATE_NOOP("zv::ChartSettingsDialog", "True Lilith"),
        QT_TRANSLATE_NOOP("zv::ChartSettingsDialog", "Conjunction"),
        QT_TRANSLATE_NOOP("zv::ChartSettingsDialog", "Opposition"),
        QT_TRANSLATE_NOOP("zv::ChartSettingsDialog", "Square"),
        QT_TRANSLATE_NOOP("zv::ChartSettingsDialog", "Sextile"),
        QT_TRANSLATE_NOOP("zv::ChartSettingsDialog", "Quincunx"),
        QT_TRANSLATE_NOOP("zv::ChartSettingsDialog", "Trine"),
        QT_TRANSLATE_NOOP("zv::ChartSettingsDialog", "Semisextile"),
        QT_TRANSLATE_NOOP("zv::ChartSettingsDialog", "Semisquare"),
        QT_TRANSLATE_NOOP("zv::ChartSettingsDialog", "Sesquiquadrate"),
        QT_TRANSLATE_NOOP("zv::ChartSettingsDialog", "Quintile"),
        QT_TRANSLATE_NOOP("zv::ChartSettingsDialog", "Biquintile"),
    };
    const QString text = Text(english);
    for (const char* label : kLabels) {
        if (text == QLatin1String(label))
            return QCoreApplication::translate("zv::ChartSettingsDialog", label);
    }
    return text;
}

// A non-empty zero text is displayed in place of the number while the box stands at its minimum,
// 0; value() still returns 0 then. With an empty text the box shows a plain zero.
QDoubleSpinBox* OrbBox(QWidget* parent, const QString& name, const QString& zero) {
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(name);
    box->setRange(0, kWidestOrb);
    box->setDecimals(2);
    box->setSingleStep(0.5);
    box->setSuffix(QString::fromUtf8("\u00B0"));
    if (!zero.isEmpty()) box->setSpecialValueText(zero);
    return box;
}

}  // namespace

// The dialog keeps its own copy of the default set, since both Show and Chosen compare against it
// later. Every control is given a parent, so Qt deletes them with the dialog.
ChartSettingsDialog::ChartSettingsDialog(const ChartSettings& settings, const AspectSet& defaults,
                                         QWidget* parent)
    : QDialog(parent), defaults_(defaults) {
    setObjectName("chartSettings");
    setWindowTitle(tr("Chart settings"));
    auto* layout = new QVBoxLayout(this);

    auto* chart = new QGroupBox(tr("Chart"), this);
    auto* form = new QFormLayout(chart);
    houses_ = new QComboBox(chart);
    houses_->setObjectName("chartSettingsHouses");
    // The enum value is stored with each item, so Show and Chosen do not depend on the order of
    // the rows.
    for (const Term<HouseSystem>& term : HouseSystemTerms())
        houses_->addItem(Label(term.Label), static_cast<int>(term.Value));
    houses_->setToolTip(
        tr("Koch and Placidus houses are undefined beyond the polar circles; Porphyry houses stand "
           "in there, and the chart says so"));
    form->addRow(tr("&House system:"), houses_);
    zodiac_ = new QComboBox(chart);
    zodiac_->setObjectName("chartSettingsZodiac");
    for (const Term<Zodiac>& term : ZodiacTerms()) {
        zodiac_->addItem(IsSidereal(term.Value) ? tr("Sidereal, %1 ayanamsa").arg(Text(term.Label))
                                                : tr("Tropical"),
                         static_cast<int>(term.Value));
    }
    form->addRow(tr("&Zodiac:"), zodiac_);
    auto* pointRow = new QWidget(chart);
    auto* pointLayout = new QGridLayout(pointRow);
    pointLayout->setContentsMargins(0, 0, 0, 0);
    for (const Term<ChartPoint>& term : PointTerms()) {
        // The enum value picks both the grid cell and the slot: value 5 goes to row 2, column 1
        // and to points_[5]. Show and Chosen use every slot of points_ without a null check, so
        // the table must have a term for each value from 0 to kPointCount - 1.
        const int k = static_cast<int>(term.Value);
        QCheckBox* box = new QCheckBox(Label(term.Label), pointRow);
        box->setObjectName("chartSettingsPoint_" + Text(term.Key));
        if (term.Value == ChartPoint::Chiron)
            box->setToolTip(tr("Where the Swiss Ephemeris' asteroid file reaches: 1800 to 2399"));
        pointLayout->addWidget(box, k / 2, k % 2);
        points_[static_cast<std::size_t>(k)] = box;
    }
    form->addRow(tr("&Points:"), pointRow);
    layout->addWidget(chart);

    auto* aspects = new QGroupBox(tr("Aspects and orbs"), this);
    auto* grid = new QGridLayout(aspects);
    const std::span<const Term<Aspect>> terms = AspectTerms();
    for (std::size_t k = 0; k < terms.size(); ++k) {
        // Six aspects to a block, each block taking two grid columns, one for the box and one for
        // its orb: k = 7 gives row 1, column 2, with the orb in column 3. Row 6 is never reached
        // here and stays free for the Sun and the Moon.
        const int row = static_cast<int>(k % 6), column = static_cast<int>(k / 6) * 2;
        char angle[32];
        // %g drops trailing zeros, so 72.0 is printed as 72.
        std::snprintf(angle, sizeof angle, " (%g\u00B0)", AspectAngle(terms[k].Value));
        QCheckBox* used = new QCheckBox(Label(terms[k].Label) + QString::fromUtf8(angle), aspects);
        used->setObjectName("chartSettingsAspect_" + Text(terms[k].Key));
        QDoubleSpinBox* orb = OrbBox(aspects, "chartSettingsOrb_" + Text(terms[k].Key), {});
        connect(used, &QCheckBox::toggled, orb, &QWidget::setEnabled);
        grid->addWidget(used, row, column);
        grid->addWidget(orb, row, column + 1);
        // Both vectors grow in step, so entry k of each belongs to terms[k].
        aspectUsed_.push_back(used);
        aspectOrb_.push_back(orb);
    }
    sunOrb_ = OrbBox(aspects, "chartSettingsSunOrb", tr("each aspect's own"));
    moonOrb_ = OrbBox(aspects, "chartSettingsMoonOrb", tr("each aspect's own"));
    sunOrb_->setToolTip(tr("The orb of every aspect with the Sun"));
    moonOrb_->setToolTip(tr("The orb of every aspect with the Moon (before the Sun's)"));
    auto* sunLabel = new QLabel(tr("With the &Sun:"), aspects);
    // The buddy makes the label's Alt shortcut move the keyboard to the spin box.
    sunLabel->setBuddy(sunOrb_);
    auto* moonLabel = new QLabel(tr("With the &Moon:"), aspects);
    moonLabel->setBuddy(moonOrb_);
    grid->addWidget(sunLabel, 6, 0);
    grid->addWidget(sunOrb_, 6, 1);
    grid->addWidget(moonLabel, 6, 2);
    grid->addWidget(moonOrb_, 6, 3);
    layout->addWidget(aspects);

    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    QPushButton* reset = buttons->addButton(tr("&Defaults"), QDialogButtonBox::ResetRole);
    reset->setObjectName("chartSettingsDefaults");
    reset->setToolTip(tr("Koch houses, the tropical zodiac, no more points, astro.dat's aspects"));
    // A button of the reset role neither accepts nor rejects the dialog, so it needs its own
    // connection. It refills the controls only; Cancel still drops the change.
    connect(reset, &QPushButton::clicked, this, [this] { Show(ChartSettings{}); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // This must stay last: Show uses all the controls made above.
    Show(settings);
}

void ChartSettingsDialog::Show(const ChartSettings& settings) {
    // The lookup is by stored value; findData gives -1 for a value that is not in the list, which
    // leaves the box with no selection.
    houses_->setCurrentIndex(houses_->findData(static_cast<int>(settings.Houses)));
    zodiac_->setCurrentIndex(zodiac_->findData(static_cast<int>(settings.ZodiacKind)));
    for (std::size_t k = 0; k < points_.size(); ++k)
        points_[k]->setChecked(HasPoint(settings.Points, static_cast<ChartPoint>(k)));
    const AspectSet& set = settings.Aspects ? *settings.Aspects : defaults_;
    shownOrder_.clear();
    for (const AspectKind& kind : set.Kinds) {
        // A kind without a code has no check box to stand for it.
        if (kind.Code) shownOrder_.push_back(*kind.Code);
    }
    const std::span<const Term<Aspect>> terms = AspectTerms();
    for (std::size_t k = 0; k < terms.size(); ++k) {
        const AspectKind* kind = nullptr;
        for (const AspectKind& candidate : set.Kinds) {
            // A kind without a code equals no term. If two kinds share a code, the later one is
            // shown.
            if (candidate.Code == terms[k].Value) kind = &candidate;
        }
        aspectUsed_[k]->setChecked(kind != nullptr);
        // An aspect outside the set still gets its default orb, so that ticking it starts from a
        // sensible width.
        aspectOrb_[k]->setValue(kind ? kind->Orb : DefaultOrb(terms[k].Value));
        // The toggled signal fires only when the tick changes. A box that was unticked and stays
        // so would leave its orb enabled, hence the explicit call.
        aspectOrb_[k]->setEnabled(kind != nullptr);
    }
    sunOrb_->setValue(set.SunOrb);
    moonOrb_->setValue(set.MoonOrb);
}

ChartSettings ChartSettingsDialog::Chosen() const {
    ChartSettings settings;
    settings.Houses = static_cast<HouseSystem>(houses_->currentData().toInt());
    settings.ZodiacKind = static_cast<Zodiac>(zodiac_->currentData().toInt());
    for (std::size_t k = 0; k < points_.size(); ++k) {
        if (points_[k]->isChecked()) settings.Points |= PointBit(static_cast<ChartPoint>(k));
    }
    AspectSet set;
    const std::span<const Term<Aspect>> terms = AspectTerms();
    // The order of the set shown, then the default set's, then the table's: a set given
    // back as it was shown keeps its drawing order, and a default set reads back as it.
    std::vector<Aspect> order = shownOrder_;
    // The search keeps an aspect already listed from being added again. Shown as Trine, Square
    // with defaults Conjunction, Square, Trine, the order becomes Trine, Square, Conjunction,
    // followed by the rest of the table.
    for (const AspectKind& kind : defaults_.Kinds) {
        if (kind.Code && std::find(order.begin(), order.end(), *kind.Code) == order.end())
            order.push_back(*kind.Code);
    }
    for (const Term<Aspect>& term : terms) {
        if (std::find(order.begin(), order.end(), term.Value) == order.end())
            order.push_back(term.Value);
    }
    for (const Aspect aspect : order) {
        // Here the enum value is the index, while Show goes by position in the table. The two
        // agree only as long as AspectTerms() lists the aspects in enum order, starting at 0.
        const std::size_t k = static_cast<std::size_t>(aspect);
        if (!aspectUsed_[k]->isChecked()) continue;
        AspectKind kind = KindOf(aspect, aspectOrb_[k]->value());
        // A default aspect keeps astro.dat's own name and angles.
        for (const AspectKind& standard : defaults_.Kinds) {
            if (standard.Code == aspect) {
                // The orb from the box is put aside because the next line overwrites the whole
                // entry with the default one.
                const double orb = kind.Orb;
                kind = standard;
                kind.Orb = orb;
            }
        }
        set.Kinds.push_back(std::move(kind));
    }
    set.SunOrb = sunOrb_->value();
    set.MoonOrb = moonOrb_->value();
    // The set is moved from here, so it must not be read afterwards.
    if (!(set == defaults_)) settings.Aspects = std::move(set);
    return settings;
}

}  // namespace zv
