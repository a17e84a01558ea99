#pragma once
// The Chart settings dialog: the house system, the zodiac, the points shown beyond the 13
// rows, and the aspects with their orbs and the Sun's and the Moon's, every list from its one
// table (ephemeris/vocabulary.h, chart/aspects.h). It shows a chart's settings and gives back
// the ones chosen; the window applies them through the chart editor.

#include <QDialog>
#include <array>
#include <vector>

#include "chart/aspects.h"
#include "chart/chart_document.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;

namespace zv {

class ChartSettingsDialog : public QDialog {
    Q_OBJECT
  public:
    // settings: the chart's; defaults: astro.dat's aspect set, which an empty Aspects stands for.
    ChartSettingsDialog(const ChartSettings& settings, const AspectSet& defaults,
                        QWidget* parent = nullptr);

    // The settings as the dialog holds them: an aspect set that is the default's is none, so
    // that the chart keeps following astro.dat.
    ChartSettings Chosen() const;
    // Shows a set of settings (the reset button shows the default ones).
    void Show(const ChartSettings& settings);

  private:
    AspectSet defaults_;
    std::vector<Aspect> shownOrder_;  // the aspects of the set shown, in its order
    QComboBox* houses_ = nullptr;
    QComboBox* zodiac_ = nullptr;
    std::array<QCheckBox*, kPointCount> points_{};
    std::vector<QCheckBox*> aspectUsed_;  // by AspectTerms(), in its order
    std::vector<QDoubleSpinBox*> aspectOrb_;
    QDoubleSpinBox* sunOrb_ = nullptr;
    QDoubleSpinBox* moonOrb_ = nullptr;
};

}  // namespace zv
