/*
 * Shows a modal box naming the repeated time, with one button for each reading, and turns the
 * button clicked into a Fold.
 */
#include "app/zone_question.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

namespace zv {

Fold AskWhichReading(QWidget* parent, const TwiceReadings& twice) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Zodivex"),
                    QCoreApplication::translate("zv::ZoneQuestion",
                                                "%1, when the clocks were set back.\n\n"
                                                "Which is meant?")
                        .arg(QString::fromStdString(TwiceReason(twice))),
                    QMessageBox::NoButton, parent);
    box.setObjectName("twiceQuestion");
    // Without this Qt would guess the format and could read the message as markup.
    box.setTextFormat(Qt::PlainText);
    QPushButton* first = box.addButton(
        QString::fromStdString(ReadingLabel(twice.Local, twice.First)), QMessageBox::AcceptRole);
    QPushButton* second = box.addButton(
        QString::fromStdString(ReadingLabel(twice.Local, twice.Second)), QMessageBox::AcceptRole);
    // Escape and closing the window count as this button, so they end in Fold::Ask too.
    box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(first);
    box.exec();
    // Both readings share AcceptRole, so the button's pointer, not its role, tells them apart.
    if (box.clickedButton() == first) return Fold::First;
    if (box.clickedButton() == second) return Fold::Second;
    return Fold::Ask;
}

}  // namespace zv
