#pragma once
// The Find place window: a text field, and the atlas's matches as the user types them.

#include <QDialog>
#include <QTimer>
#include <cstddef>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;

namespace zv {

class AtlasLoader;

// The atlas of the program, loaded once on a thread of its own.
AtlasLoader& ProgramAtlas();

// The rows show "Paris, Île-de-France Region, France — Europe/Paris", best first. Up and
// Down move in the list while the field keeps the keyboard, Enter or a click picks the row,
// Escape closes the window.
class FindPlaceWindow : public QDialog {
    Q_OBJECT
  public:
    FindPlaceWindow(AtlasLoader& atlas, QWidget* parent);

    // Shows the window, its field selected for typing.
    void Open();

  signals:
    // A city of the atlas was picked, by its index; the window has closed.
    void Picked(std::size_t city);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Search();
    void SuggestSpellings();
    void PickRow(int row);

    AtlasLoader& atlas_;
    QLineEdit* query_ = nullptr;
    QListWidget* list_ = nullptr;
    QLabel* status_ = nullptr;
    QTimer loading_;     // polls the atlas while it loads
    QTimer suggesting_;  // the nearest spellings, once typing pauses
    std::vector<std::size_t> found_;
};

}  // namespace zv
