/*
 * Runs a town search over an atlas that may still be loading, and turns a picked row or a newly
 * entered place into one index handed out by a signal. Each change of the query rebuilds the
 * result vector and the list together, so a row's number is also its index in the vector. Two
 * timers fill the gaps: one repeats until the atlas is ready, the other waits for a pause in
 * typing before looking for spellings. The atlas is asked for its contents only after it reports
 * ready, and its failure to load is shown as text. A place of one's own goes to the file first,
 * then into the atlas.
 */
#include "app/find_place.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "chart/texts.h"
#include "places/atlas.h"
#include "places/own_places.h"

namespace zv {
namespace {

// The most matches one search asks for, and so the most rows the list is given.
constexpr std::size_t kRows = 50;

// The atlas and the readers work in UTF-8 std::string and the widgets in QString; text going the
// other way uses toStdString, which is UTF-8 as well.
QString Text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// The name a row shows: the spelling found, and the atlas's own beside it where they differ.
QString RowName(const City& city, const std::string& spelling) {
    // A copy of the city with only its name filled, so that the label has no region or country to
    // add: those have columns of their own.
    const City bare{city.Name, "", "", "", "", 0, 0, 0};
    return Text(MatchLabel(bare, spelling));
}

}  // namespace

// Built at the first call and the same object for every caller afterwards; C++ makes that first
// construction happen once even if threads race for it.
AtlasLoader& ProgramAtlas() {
    static AtlasLoader atlas;
    return atlas;
}

// The places file is read here, on the caller's thread, before the atlas starts. Refused lines do
// not stop the start: the places that were read are handed over all the same, and an empty tell
// merely leaves the message out.
void StartProgramAtlas(const std::string& placesPath, const std::function<void(QString)>& tell) {
    static bool started = false;
    if (started) return;
    // Set before tell is called: a message box runs its own event loop, and a second call arriving
    // from there must return at once.
    started = true;
    OwnPlaces own = ReadOwnPlaces(placesPath);
    if (!own.Refused.empty() && tell) {
        QStringList lines;
        for (const std::string& refused : own.Refused) lines << Text(refused);
        // Both texts go into one arg call, which replaces %1 and %2 in a single pass; with chained
        // calls a path containing "%2" would itself be filled in.
        tell(FindPlaceWindow::tr("Some lines of your places file %1 could not be read; the other "
                                 "places are found as the atlas's are.\n\n%2")
                 .arg(Text(placesPath), lines.join('\n')));
    }
    ProgramAtlas().Start(std::move(own.Places));
}

// Builds the list and the hidden form once; opening the window later only moves, refills and shows
// them.
FindPlaceWindow::FindPlaceWindow(AtlasLoader& atlas, std::string placesPath, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      atlas_(atlas),
      placesPath_(std::move(placesPath)) {
    setObjectName("findPlace");
    setWindowTitle(tr("Find place"));
    resize(680, 360);

    query_ = new QLineEdit(this);
    query_->setObjectName("findPlaceQuery");
    query_->setPlaceholderText(tr("Town, region or country, in any language"));
    query_->setClearButtonEnabled(true);
    // No town's name with its region and country is longer; the search looks no further.
    query_->setMaxLength(static_cast<int>(kMaxPlaceQueryBytes));
    // The filter sees the field's keys before the field and the dialog do, which lets the arrows
    // move the list while the cursor stays in the text.
    query_->installEventFilter(this);
    list_ = new QTreeWidget(this);
    list_->setObjectName("findPlaceList");
    list_->setMinimumHeight(100);
    list_->setColumnCount(5);
    list_->setHeaderLabels({tr("Place"), tr("Region"), tr("Country"), tr("People"), tr("Zone")});
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setAllColumnsShowFocus(true);
    list_->setTextElideMode(Qt::ElideNone);  // region and country whole
    // Columns take the width of their contents, and with no stretching and no eliding a long
    // region widens its column instead of being cut.
    list_->header()->setStretchLastSection(false);
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    list_->headerItem()->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    status_ = new QLabel(this);
    status_->setObjectName("findPlaceStatus");
    status_->setWordWrap(true);
    addButton_ = new QPushButton(tr("&Add a place of your own..."), this);
    addButton_->setObjectName("findPlaceAdd");
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a text field would
    // then press one of them.
    addButton_->setAutoDefault(false);

    form_ = new QGroupBox(tr("A place of your own"), this);
    form_->setObjectName("findPlaceForm");
    auto* fields = new QFormLayout(form_);
    // Makes one labelled field. addRow ties the label to the edit as its buddy, so the letter
    // after & in the label moves the focus there.
    const auto field = [this, fields](const char* name, const QString& label) {
        auto* edit = new QLineEdit(form_);
        edit->setObjectName(name);
        fields->addRow(label, edit);
        return edit;
    };
    name_ = field("ownName", tr("&Name:"));
    region_ = field("ownRegion", tr("&Region:"));
    country_ = field("ownCountry", tr("&Country:"));
    latitude_ = field("ownLatitude", tr("&Latitude:"));
    longitude_ = field("ownLongitude", tr("L&ongitude:"));
    zone_ = field("ownZone", tr("&Time zone:"));
    latitude_->setPlaceholderText(tr("degrees.minutes, north positive: 48.15, 48.15N"));
    longitude_->setPlaceholderText(tr("degrees.minutes, east positive: 13.02, 13.02E"));
    zone_->setPlaceholderText(tr("IANA zone: Europe/Vienna"));
    nearby_ = new QLabel(form_);
    nearby_->setObjectName("ownNearby");
    nearby_->setWordWrap(true);
    // Room for two lines is kept even when the text is empty or short, so the buttons below do not
    // jump while coordinates are typed.
    nearby_->setMinimumHeight(2 * nearby_->fontMetrics().lineSpacing());
    nearby_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    fields->addRow(nearby_);
    auto* save = new QPushButton(tr("A&dd"), form_);
    save->setObjectName("ownAdd");
    save->setAutoDefault(false);
    auto* cancel = new QPushButton(tr("Cancel"), form_);
    cancel->setAutoDefault(false);
    auto* formButtons = new QHBoxLayout;
    formButtons->addStretch(1);
    formButtons->addWidget(save);
    formButtons->addWidget(cancel);
    fields->addRow(formButtons);
    form_->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    layout->addWidget(query_);
    layout->addWidget(list_, 1);
    layout->addWidget(status_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(addButton_);
    layout->addLayout(buttons);
    layout->addWidget(form_);

    // This timer repeats, every 25 ms, until a search finds the atlas ready and stops it. The
    // other fires once, 250 ms after the last search that found nothing.
    loading_.setInterval(25);
    suggesting_.setSingleShot(true);
    suggesting_.setInterval(250);
    connect(query_, &QLineEdit::textChanged, this, &FindPlaceWindow::Search);
    connect(&loading_, &QTimer::timeout, this, [this] {
        if (atlas_.Ready()) Search();
    });
    connect(&suggesting_, &QTimer::timeout, this, &FindPlaceWindow::SuggestSpellings);
    connect(list_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { PickRow(list_->indexOfTopLevelItem(item)); });
    connect(list_, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { PickRow(list_->indexOfTopLevelItem(item)); });
    connect(addButton_, &QPushButton::clicked, this, &FindPlaceWindow::ShowForm);
    // textChanged also fires for setText, so filling the boxes from code updates the nearby towns
    // just as typing does.
    connect(latitude_, &QLineEdit::textChanged, this, &FindPlaceWindow::UpdateNearby);
    connect(longitude_, &QLineEdit::textChanged, this, &FindPlaceWindow::UpdateNearby);
    connect(save, &QPushButton::clicked, this, &FindPlaceWindow::AddOwnPlace);
    connect(cancel, &QPushButton::clicked, this, [this] {
        form_->hide();
        query_->setFocus();
    });
}

void FindPlaceWindow::Open(const GeoPoint& here) {
    here_ = here;
    atlas_.Start();
    // Beside the controls, so that the boxes and the map are seen to take the town.
    if (parentWidget() && !isVisible()) {
        QPoint at = parentWidget()->frameGeometry().topLeft() + QPoint(196, 24);
        // Whole on the screen, the list's columns being wide.
        if (const QScreen* screen = parentWidget()->screen()) {
            const QRect room = screen->availableGeometry();
            // The inner min keeps the right edge on the screen and the outer max wins if the
            // window is wider than the screen. With a screen from 0 to 1919, a frame 680 wide and
            // a wish of 1500, x becomes 1919 - 680 = 1239.
            at.setX(
                std::max(room.left(), std::min(at.x(), room.right() - frameGeometry().width())));
            at.setY(
                std::max(room.top(), std::min(at.y(), room.bottom() - frameGeometry().height())));
        }
        move(at);
    }
    form_->hide();
    show();
    raise();
    activateWindow();
    query_->setFocus();
    query_->selectAll();
    // Called outright because the text has not changed, so no signal would come, while the atlas
    // may have become ready since the last time.
    Search();
}

// Shows the matches of the present text, and may be run again at any time: it starts by clearing
// the old rows and results. It ends in one of five states: loading, atlas failed, matches listed,
// nothing typed, or nothing found.
void FindPlaceWindow::Search() {
    // A suggestion still waiting belongs to the earlier text and would overwrite the status of
    // this one.
    suggesting_.stop();
    found_.clear();
    list_->clear();
    const std::string query = query_->text().toStdString();
    if (!atlas_.Ready()) {
        status_->setText(tr("Loading the atlas\u2026"));
        loading_.start();
        return;
    }
    loading_.stop();
    const Result<Atlas>& atlas = atlas_.Wait();
    if (!atlas) {
        status_->setText(Text(atlas.Reason()));
        return;
    }
    found_ = atlas->Find(query, kRows);
    for (const AtlasMatch& match : found_) {
        const City& city = (*atlas)[match.City];
        auto* item = new QTreeWidgetItem(list_);
        item->setText(0, RowName(city, match.Spelling));
        item->setText(1, Text(city.Region));
        item->setText(2, Text(city.Country));
        // The number is grouped the English way whatever the system's locale, as 1234567 to
        // 1,234,567.
        item->setText(
            3, city.Own
                   ? tr("your own")
                   : QLocale(QLocale::English).toString(static_cast<qulonglong>(city.Population)));
        item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(4, Text(city.Zone));
        item->setToolTip(0, Text(MatchLabel(city, match.Spelling) + " \u2014 " + PeopleText(city) +
                                 " \u2014 " + city.Zone));
    }
    if (!found_.empty()) {
        // The first row is made current, so Enter right after typing takes the best match.
        list_->setCurrentItem(list_->topLevelItem(0));
        list_->scrollToTop();
        status_->clear();
    } else if (query_->text().trimmed().isEmpty()) {
        status_->setText(
            tr("Type a town's name: %1 towns of the world, and your own.")
                .arg(QLocale(QLocale::English).toString(static_cast<qulonglong>(atlas->Size()))));
    } else {
        status_->setText(tr("No place in the atlas begins with that."));
        // Started anew by each fruitless keystroke, so the search for spellings runs once typing
        // has paused.
        suggesting_.start();
    }
}

void FindPlaceWindow::SuggestSpellings() {
    if (!found_.empty() || !atlas_.Ready() || !atlas_.Wait()) return;
    QString reason = Text(NoPlaceReason(*atlas_.Wait(), query_->text().toStdString()));
    if (!reason.isEmpty()) reason[0] = reason[0].toUpper();
    status_->setText(reason + ". A town the atlas lacks can be added as a place of your own.");
}

// Hides the window before the signal, so the receiver acts with it gone. A row of -1, which is
// what the list gives for no item, is ignored.
void FindPlaceWindow::PickRow(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= found_.size()) return;
    // A copy, because a receiver that opens the window again would run a search and empty found_
    // during the signal.
    const AtlasMatch match = found_[static_cast<std::size_t>(row)];
    hide();
    emit Picked(match.City, Text(match.Spelling));
}

void FindPlaceWindow::ShowForm() {
    // What was typed, where the chart is, in the zone of the town nearest it.
    const QString typed = query_->text().section(',', 0, 0).trimmed();
    // Pressing the button again while the form is open keeps a name already edited there.
    if (name_->text().isEmpty() || !form_->isVisible()) name_->setText(typed);
    latitude_->setText(Text(PlaceText(here_.Latitude)).trimmed());
    longitude_->setText(Text(PlaceText(here_.Longitude)).trimmed());
    // Clearing also resets the box's modified mark, so the call below may fill in the zone. That
    // call is needed as well: setting a coordinate to the text it already holds sends no signal.
    zone_->clear();
    UpdateNearby();
    form_->show();
    // Room for the form below a shorter list, the whole on the screen.
    resize(width(), std::max(height(), minimumSizeHint().height() + 60));
    if (const QScreen* shown = screen()) {
        const QRect room = shown->availableGeometry();
        if (frameGeometry().bottom() > room.bottom())
            move(x(), std::max(room.top(), room.bottom() - frameGeometry().height()));
    }
    name_->setFocus();
    name_->selectAll();
}

// Checks both coordinates and shows the reason for the first that cannot be read, latitude before
// longitude; otherwise it lists up to three towns and proposes a zone.
void FindPlaceWindow::UpdateNearby() {
    const auto latitude = ReadLatitudeText(latitude_->text().toStdString(), Reading::Whole);
    const auto longitude = ReadLongitudeText(longitude_->text().toStdString(), Reading::Whole);
    if (!latitude || !longitude) {
        nearby_->setText(!latitude ? tr("Latitude") + ": " + Text(latitude.Reason())
                                   : tr("Longitude") + ": " + Text(longitude.Reason()));
        return;
    }
    if (!atlas_.Ready() || !atlas_.Wait()) {
        nearby_->clear();
        return;
    }
    const Atlas& atlas = *atlas_.Wait();
    const GeoPoint point{latitude->Value, longitude->Value};
    const std::vector<std::string> towns = NearestTownsText(atlas, point, 3);
    if (towns.empty()) {
        nearby_->setText(tr("No town of the atlas lies within %1 km.").arg(kNearestCityKm));
        return;
    }
    QString text = tr("Nearest towns: ");
    for (std::size_t i = 0; i < towns.size(); ++i) text += (i ? "; " : "") + Text(towns[i]);
    nearby_->setText(text);
    // The zone of the nearest town, until one is typed.
    if (zone_->text().isEmpty() || !zone_->isModified()) {
        if (const std::optional<std::size_t> nearest =
                atlas.Nearest(point.Latitude, point.Longitude, kNearestCityKm)) {
            zone_->setText(Text(atlas[*nearest].Zone));
            zone_->setModified(false);
        }
    }
}

void FindPlaceWindow::AddOwnPlace() {
    const auto latitude = ReadLatitudeText(latitude_->text().toStdString(), Reading::Whole);
    const auto longitude = ReadLongitudeText(longitude_->text().toStdString(), Reading::Whole);
    // The coordinates are judged first; the name and the zone are passed on only when both could
    // be read, so one reason is shown at a time.
    Result<CityRecord> place =
        !latitude    ? Result<CityRecord>(Fail("the latitude: " + latitude.Reason()))
        : !longitude ? Result<CityRecord>(Fail("the longitude: " + longitude.Reason()))
                     : OwnPlace(name_->text().toStdString(), region_->text().toStdString(),
                                country_->text().toStdString(), {latitude->Value, longitude->Value},
                                zone_->text().toStdString());
    if (!place) {
        status_->setText(tr("The place cannot be added: %1.").arg(Text(place.Reason())));
        return;
    }
    // The zv:: is needed: inside the class the plain name means this method, not the function that
    // writes the file. If writing fails, the atlas is unchanged and the form stays open with its
    // entries.
    if (const Result<void> kept = zv::AddOwnPlace(placesPath_, place->Shown); !kept) {
        status_->setText(tr("The place cannot be kept: %1.").arg(Text(kept.Reason())));
        return;
    }
    // Taken now, since the record is moved into the atlas on the next line.
    const QString name = Text(place->Shown.Name);
    const Result<std::size_t> index = atlas_.Add(std::move(*place));
    if (!index) {
        status_->setText(Text(index.Reason()));
        return;
    }
    form_->hide();
    hide();
    emit Picked(*index, name);
}

bool FindPlaceWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == query_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const int count = list_->topLevelItemCount();
        // -1 when no row is current: Down then goes to row 0, Up is held at 0, and Enter picks
        // nothing.
        const int row = list_->indexOfTopLevelItem(list_->currentItem());
        switch (key->key()) {
            case Qt::Key_Down:
                if (count > 0)
                    list_->setCurrentItem(list_->topLevelItem(std::min(row + 1, count - 1)));
                // True swallows the key even when the list is empty, so neither the field nor the
                // dialog acts on it. Other keys, Escape among them, go on to QDialog.
                return true;
            case Qt::Key_Up:
                if (count > 0) list_->setCurrentItem(list_->topLevelItem(std::max(row - 1, 0)));
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                PickRow(row);
                return true;
            default:
                break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace zv
