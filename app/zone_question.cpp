#include "app/zone_question.h"

#include <QMessageBox>
#include <QPushButton>

namespace zv {

Fold AskWhichReading(QWidget* parent, const TwiceReadings& twice) {
    QMessageBox box(QMessageBox::Question, "Zodivex",
                    QString::fromStdString(TwiceReason(twice)) +
                        ", when the clocks were set back.\n\nWhich is meant?",
                    QMessageBox::NoButton, parent);
    box.setObjectName("twiceQuestion");
    box.setTextFormat(Qt::PlainText);
    QPushButton* first = box.addButton(
        QString::fromStdString(ReadingLabel(twice.Local, twice.First)), QMessageBox::AcceptRole);
    QPushButton* second = box.addButton(
        QString::fromStdString(ReadingLabel(twice.Local, twice.Second)), QMessageBox::AcceptRole);
    box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(first);
    box.exec();
    if (box.clickedButton() == first) return Fold::First;
    if (box.clickedButton() == second) return Fold::Second;
    return Fold::Ask;
}

}  // namespace zv
