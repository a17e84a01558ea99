// A birth chart inside the wheel: its menu (on the wheel's menu and the Chart menu alike), the
// files it comes from, and what the window keeps of it between runs. Thin over the chart
// editor's actions.

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>

#include "app/main_window.h"
#include "files/chart_file.h"

namespace zv {
namespace {

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

void MainWindow::BuildBirthMenu() {
    birthMenu_ = new QMenu(tr("&Birth chart"), this);
    birthMenu_->setObjectName("mnuBirth");
    birthMenu_->setToolTipsVisible(true);
    const auto item = [this](const char* name, const QString& caption, const QString& tip,
                             void (MainWindow::*handler)()) {
        QAction* action = birthMenu_->addAction(caption);
        action->setObjectName(name);
        action->setToolTip(tip);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    keepBirthItem_ = item("mnuKeepBirth", tr("&Keep as birth chart"),
                          tr("The chart shown now goes inside the wheel, the sky moves over it"),
                          &MainWindow::KeepAsBirthChart);
    openBirthItem_ =
        item("mnuOpenBirth", tr("&Open birth chart..."),
             tr("A birth chart from a chart file, inside the wheel"), &MainWindow::OpenBirthChart);
    noBirthItem_ = item("mnuNoBirth", tr("&No birth chart"), tr("The wheel of one chart again"),
                        &MainWindow::NoBirthChart);
    birthMenu_->addSeparator();
    // What the outer ring is: one of three, the last opening a file.
    auto* rings = new QActionGroup(this);
    rings->setExclusive(true);
    const struct {
        OuterRing Ring;
        const char* Name;
        QString Caption;
        QString Tip;
    } modes[] = {
        {OuterRing::Transits, "mnuRingTransits", tr("&Transits"),
         tr("Outside: the sky at the moment and place the boxes show")},
        {OuterRing::Progressed, "mnuRingProgressed", tr("&Progressions"),
         tr("Outside: the birth chart progressed to the moment, a day for each year of life")},
        {OuterRing::Synastry, "mnuRingSynastry", tr("&Second person's chart..."),
         tr("Outside: another person's chart from a chart file")},
    };
    for (const auto& mode : modes) {
        QAction* action = birthMenu_->addAction(mode.Caption);
        action->setObjectName(mode.Name);
        action->setToolTip(mode.Tip);
        action->setCheckable(true);
        rings->addAction(action);
        const OuterRing ring = mode.Ring;
        connect(action, &QAction::triggered, this, [this, ring] { ChooseOuterRing(ring); });
        ringItems_[static_cast<std::size_t>(ring)] = action;
    }
    ringItems_[0]->setChecked(true);
}

// The menu as the editor holds the birth chart: what can be chosen, and which ring is.
void MainWindow::ShowBirthMenu() {
    const bool birth = editor_ && editor_->Birth();
    noBirthItem_->setEnabled(birth);
    for (QAction* ring : ringItems_) ring->setEnabled(birth || ring == ringItems_[0]);
    const OuterRing ring = editor_ ? editor_->Ring() : OuterRing::Transits;
    ringItems_[static_cast<std::size_t>(ring)]->setChecked(true);
}

// Which chart of a file is meant: the only one, the one picked of several (false when the
// pick was cancelled), or of a birth chart kept with a second chart the one asked for.
bool MainWindow::ChartOfFile(const QString& path, bool birth, ChartEntry& out) {
    const Result<ChartFileContents> read = ReadChartFile(QFile::encodeName(path).toStdString());
    if (!read) {
        ShowMessage(Text(read.Reason()));
        return false;
    }
    std::size_t index = 0;
    if (read->Pair && read->Charts.size() == 2) {
        index = birth ? read->Pair->Birth : read->Pair->Outer;
    } else if (read->Charts.size() > 1) {
        const std::optional<std::size_t> picked = PickChartOf(*read);
        if (!picked) return false;
        index = *picked;
    }
    out = read->Charts[index];
    return true;
}

void MainWindow::KeepAsBirthChart() {
    if (!ApplyTypedBoxes()) return;  // the birth chart is what the boxes show
    const EditResult kept = editor_->KeepAsBirthChart();
    if (!kept) return;
    Redraw(kept->Changed);
    KeepSettings();
    const QString name = ChartName().isEmpty() ? tr("The chart") : ChartName();
    ShowStatus(tr("%1 is the birth chart").arg(name));
}

void MainWindow::OpenBirthChart() {
    const QString path = ChooseChartToOpen();
    if (path.isEmpty()) return;
    ChartEntry entry;
    if (!ChartOfFile(path, true, entry)) return;
    const EditResult opened = editor_->OpenBirthChart(entry.Document, entry.Name);
    if (!opened) {
        ShowMessage(Text(opened.Reason()));
        return;
    }
    Redraw(opened->Changed);
    KeepSettings();
}

void MainWindow::NoBirthChart() {
    const EditResult dropped = editor_->NoBirthChart();
    if (dropped) Redraw(dropped->Changed);
    KeepSettings();
}

void MainWindow::ChooseOuterRing(OuterRing ring) {
    if (ring == OuterRing::Synastry) {
        OpenSecondChart();
        ShowBirthMenu();  // as it was, when no chart was opened
        return;
    }
    if (!ApplyTypedBoxes()) {
        ShowBirthMenu();
        return;
    }
    const EditResult set = editor_->SetOuterRing(ring);
    if (!set) ShowMessage(Text(set.Reason()));
    if (set) Redraw(set->Changed);
    ShowBirthMenu();
    KeepSettings();
}

// A second person's chart becomes the chart on screen, outside the birth chart.
void MainWindow::OpenSecondChart() {
    if (!editor_->Birth()) return;
    const QString path = ChooseChartToOpen();
    if (path.isEmpty()) return;
    ChartEntry entry;
    if (!ChartOfFile(path, false, entry)) return;
    const EditResult opened =
        editor_->OpenSecondChart(entry.Document, entry.Name, entry.HasSettings);
    if (!opened) {
        ShowMessage(Text(opened.Reason()));
        return;
    }
    Redraw(opened->Changed);
    chartPath_.clear();  // Save keeps the two together: it asks where
    modified_ = false;
    ShowTitle();
    KeepSettings();
}

// The birth chart kept from the last run, with its outer ring (and in synastry the second
// person's chart, the chart on screen then).
void MainWindow::RestoreBirthChart() {
    if (!kept_.Birth) return;
    if (!editor_->OpenBirthChart(kept_.Birth->Document, kept_.Birth->Name)) return;
    if (kept_.Ring == OuterRing::Synastry && kept_.Second) {
        static_cast<void>(
            editor_->OpenSecondChart(kept_.Second->Document, kept_.Second->Name, false));
    } else if (kept_.Ring == OuterRing::Progressed) {
        static_cast<void>(editor_->SetOuterRing(OuterRing::Progressed));
    }
}

// What the wheel's tooltip says of its rings.
QString MainWindow::RingsNote() const {
    if (!editor_ || !editor_->Birth()) return {};
    const BirthChart& birth = *editor_->Birth();
    const QString name = birth.Name.empty() ? tr("the birth chart") : Text(birth.Name);
    const QString moment = QString::fromStdString(FormatDateText(birth.Document.Local));
    switch (editor_->Ring()) {
        case OuterRing::Transits:
            return tr("Inside: %1 (%2). Outside: the transits").arg(name, moment);
        case OuterRing::Progressed:
            return tr("Inside: %1 (%2). Outside: its progression to the moment").arg(name, moment);
        case OuterRing::Synastry:
            return tr("Inside: %1 (%2). Outside: %3")
                .arg(name, moment, ChartName().isEmpty() ? tr("the second chart") : ChartName());
    }
    return {};
}

}  // namespace zv
