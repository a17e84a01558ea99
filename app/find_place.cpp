#include "app/find_place.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include "chart/place.h"
#include "places/atlas.h"

namespace zv {
namespace {

constexpr std::size_t kRows = 50;

QString Text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

}  // namespace

AtlasLoader& ProgramAtlas() {
    static AtlasLoader atlas;
    return atlas;
}

FindPlaceWindow::FindPlaceWindow(AtlasLoader& atlas, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), atlas_(atlas) {
    setObjectName("findPlace");
    setWindowTitle("Find place");
    resize(460, 300);

    query_ = new QLineEdit(this);
    query_->setObjectName("findPlaceQuery");
    query_->setPlaceholderText("Town, region or country");
    query_->setClearButtonEnabled(true);
    query_->installEventFilter(this);
    list_ = new QListWidget(this);
    list_->setObjectName("findPlaceList");
    list_->setUniformItemSizes(true);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setTextElideMode(Qt::ElideMiddle);
    status_ = new QLabel(this);
    status_->setObjectName("findPlaceStatus");
    status_->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    layout->addWidget(query_);
    layout->addWidget(list_, 1);
    layout->addWidget(status_);

    loading_.setInterval(25);
    suggesting_.setSingleShot(true);
    suggesting_.setInterval(250);
    connect(query_, &QLineEdit::textChanged, this, &FindPlaceWindow::Search);
    connect(&loading_, &QTimer::timeout, this, [this] {
        if (atlas_.Ready()) Search();
    });
    connect(&suggesting_, &QTimer::timeout, this, &FindPlaceWindow::SuggestSpellings);
    connect(list_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { PickRow(list_->row(item)); });
    connect(list_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { PickRow(list_->row(item)); });
}

void FindPlaceWindow::Open() {
    atlas_.Start();
    // Beside the controls, so that the boxes and the map are seen to take the town.
    if (parentWidget() && !isVisible()) {
        move(parentWidget()->frameGeometry().topLeft() + QPoint(196, 24));
    }
    show();
    raise();
    activateWindow();
    query_->setFocus();
    query_->selectAll();
    Search();
}

void FindPlaceWindow::Search() {
    suggesting_.stop();
    found_.clear();
    list_->clear();
    const std::string query = query_->text().toStdString();
    if (!atlas_.Ready()) {
        status_->setText("Loading the atlas\u2026");
        loading_.start();
        return;
    }
    loading_.stop();
    const Result<Atlas>& atlas = atlas_.Wait();
    if (!atlas) {
        status_->setText(Text(atlas.Reason()));
        return;
    }
    found_ = atlas->Search(query, kRows);
    for (const std::size_t index : found_) {
        const City& city = (*atlas)[index];
        const QString row = Text(CityLabel(city) + " \u2014 " + city.Zone);
        auto* item = new QListWidgetItem(row, list_);
        item->setToolTip(row);
    }
    if (!found_.empty()) {
        list_->setCurrentRow(0);
        status_->clear();
    } else if (query_->text().trimmed().isEmpty()) {
        status_->setText(QString("Type a town's name: %1 towns of the world.").arg(atlas->Size()));
    } else {
        status_->setText("No place in the atlas begins with that.");
        suggesting_.start();
    }
}

void FindPlaceWindow::SuggestSpellings() {
    if (!found_.empty() || !atlas_.Ready() || !atlas_.Wait()) return;
    status_->setText(Text(NoPlaceReason(*atlas_.Wait(), query_->text().toStdString())) + ".");
}

void FindPlaceWindow::PickRow(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= found_.size()) return;
    const std::size_t city = found_[static_cast<std::size_t>(row)];
    hide();
    emit Picked(city);
}

bool FindPlaceWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == query_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const int count = list_->count();
        switch (key->key()) {
            case Qt::Key_Down:
                if (count > 0) list_->setCurrentRow(std::min(list_->currentRow() + 1, count - 1));
                return true;
            case Qt::Key_Up:
                if (count > 0) list_->setCurrentRow(std::max(list_->currentRow() - 1, 0));
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                PickRow(list_->currentRow());
                return true;
            default:
                break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace zv
