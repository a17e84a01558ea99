#pragma once
// The Find place window: a text field, and the atlas's matches as the user types them, each
// with its region and country whole and its people to tell towns of one name apart; and a
// form to add a place of the user's own that the atlas lacks.

#include <QDialog>
#include <QString>
#include <QTimer>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "chart/place.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace zv {

class AtlasLoader;

// The atlas of the program, loaded once on a thread of its own.
AtlasLoader& ProgramAtlas();

// Starts loading the program's atlas with the user's own places from placesPath, once; what
// the places file holds that cannot be read is told, one message.
void StartProgramAtlas(const std::string& placesPath, const std::function<void(QString)>& tell);

// The rows show the town under the name typed and the atlas's own ("Köln (Cologne)"), its
// region, country, people and zone, best first. Up and Down move in the list while the field
// keeps the keyboard, Enter or a click picks the row, Escape closes the window.
class FindPlaceWindow : public QDialog {
    Q_OBJECT
  public:
    // placesPath: the file the places of the user's own are added to.
    FindPlaceWindow(AtlasLoader& atlas, std::string placesPath, QWidget* parent);

    // Shows the window, its field selected for typing; here is the chart's place, where a
    // place of one's own starts.
    void Open(const GeoPoint& here);

  signals:
    // A city of the atlas was picked, by its index, found by spelling; the window has closed.
    void Picked(std::size_t city, QString spelling);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Search();
    void SuggestSpellings();
    void PickRow(int row);
    void ShowForm();
    void UpdateNearby();
    void AddOwnPlace();

    AtlasLoader& atlas_;
    std::string placesPath_;
    GeoPoint here_;
    QLineEdit* query_ = nullptr;
    QTreeWidget* list_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* addButton_ = nullptr;
    QGroupBox* form_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* region_ = nullptr;
    QLineEdit* country_ = nullptr;
    QLineEdit* latitude_ = nullptr;
    QLineEdit* longitude_ = nullptr;
    QLineEdit* zone_ = nullptr;
    QLabel* nearby_ = nullptr;
    QTimer loading_;     // polls the atlas while it loads
    QTimer suggesting_;  // the nearest spellings, once typing pauses
    std::vector<AtlasMatch> found_;
};

}  // namespace zv
