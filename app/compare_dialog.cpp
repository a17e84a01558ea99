/*
 * Lists the positions of two charts side by side, with their difference in arcminutes. The
 * constructor lays out an empty table once; Fill clears the rows and builds them anew, so it can
 * be called again whenever the charts change. PositionOf supplies the two position columns and
 * ArcminutesApart the last one, from longitudes in degrees.
 */
#include "app/compare_dialog.h"

#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

#include "chart/chart_setup.h"
#include "platform/text_rules.h"

namespace zv {

namespace {

// "6°50 Pisces": the position text and its sign's name.
QString PositionOf(const BodyEntry& body, const AstroData& astro) {
    // The stored text is Latin-1, so it is converted before QString reads it as UTF-8. Signs count
    // from 1; with a number outside 1 to 12 the position stands without a name.
    QString text = QString::fromStdString(Latin1ToUtf8(body.PositionText.View()));
    if (body.Sign >= 1 && body.Sign <= 12)
        text += " " + QString::fromStdString(astro.Signs[body.Sign].Name.Str()).trimmed();
    return text;
}

}  // namespace

// The remainder goes to the nearest whole turn, so the result is the short way round: 0.5 against
// 359.5 is -359 degrees apart, which becomes 1 degree, or 60 arcminutes.
double ArcminutesApart(double model, double precise) {
    return std::remainder(model - precise, 360.0) * 60;
}

CompareDialog::CompareDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("comparePrecise");
    setWindowTitle(tr("Compare with precise"));
    auto* layout = new QVBoxLayout(this);
    heading_ = new QLabel(this);
    heading_->setObjectName("comparePreciseHeading");
    heading_->setWordWrap(true);
    layout->addWidget(heading_);
    table_ = new QTableWidget(0, 4, this);
    table_->setObjectName("comparePreciseTable");
    table_->setHorizontalHeaderLabels({"", tr("Model"), tr("Precise"), tr("Model \u2212 precise")});
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(table_);
    resize(500, 560);
}

void CompareDialog::Fill(const Chart& model, const Chart& precise, const AstroData& astro) {
    heading_->setText(
        tr("The program's model against the Swiss Ephemeris at this moment, in arcminutes (the "
           "houses of both from the same house code, each from its own sidereal time)"));
    table_->setRowCount(0);
    for (int i = 1; i <= kLastPoint; ++i) {
        // A row needs the body in both charts, so rows are appended and their numbers do not
        // follow i.
        if (!HasBody(model.Result.Points, i) || !HasBody(precise.Result.Points, i)) continue;
        const BodyEntry& m = model.Result.Bodies[i];
        const BodyEntry& p = precise.Result.Bodies[i];
        const int row = table_->rowCount();
        table_->insertRow(row);
        char difference[32];
        std::snprintf(difference, sizeof difference, "%+.1f\u2032",
                      ArcminutesApart(m.Longitude, p.Longitude));
        const QString cells[] = {QString::fromStdString(BodyLabel(astro, i)), PositionOf(m, astro),
                                 PositionOf(p, astro), QString::fromUtf8(difference)};
        for (int column = 0; column < 4; ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            if (column > 0) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table takes ownership of the item.
            table_->setItem(row, column, item);
        }
    }
    // Every column in view, whatever the fonts.
    const int wanted = table_->horizontalHeader()->length() + table_->frameWidth() * 2 +
                       layout()->contentsMargins().left() + layout()->contentsMargins().right() +
                       table_->verticalScrollBar()->sizeHint().width();
    // The window only ever grows here, so a width the user has enlarged is kept.
    if (width() < wanted) resize(wanted, height());
}

}  // namespace zv
