#pragma once
// "Compare with precise": per body and point, where the program's model puts it and where the
// Swiss Ephemeris does at the chart's moment, and the model less the precise position in
// arcminutes. A window of its own beside the main one, filled again whenever the chart changes
// while it is open.

#include <QDialog>

#include "chart/chart.h"
#include "data/astro.h"

class QLabel;
class QTableWidget;

namespace zv {

class CompareDialog : public QDialog {
    Q_OBJECT
  public:
    explicit CompareDialog(QWidget* parent = nullptr);

    // The two charts of one document: the model's and the precise one (same settings).
    void Fill(const Chart& model, const Chart& precise, const AstroData& astro);

  private:
    QLabel* heading_ = nullptr;
    QTableWidget* table_ = nullptr;
};

// Model less precise, arcminutes, across 0/360: -10800 to 10800.
double ArcminutesApart(double model, double precise);

}  // namespace zv
