/*
 * Asks the user for files, names and animation settings through Qt's dialogs, unless the caller
 * brings functions of its own. CompleteFileDialogs keeps the functions it is given and fills the
 * empty ones with lambdas, most of which call the helpers above it. The helpers wait until their
 * dialog closes; giving up comes back as an empty path, -1 or nullopt. Titles and filters come
 * from TextOf, and the save helpers read the file's extension back out of the filter text with
 * ExtensionOf.
 */
#include "app/file_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <algorithm>
#include <memory>

#include "chart/vocabulary.h"

namespace zv {
namespace {

// Filters is one string with its entries parted by ";;", as Qt's file dialogs take it; the save
// helpers split it there again.
struct RoleText {
    QString Title;
    QString Filters;
};

// The time units' words as the vocabulary spells them, for the translations to hold.
[[maybe_unused]] constexpr const char* kUnitWords[] = {
    QT_TRANSLATE_NOOP("FileDialogs", "minutes"), QT_TRANSLATE_NOOP("FileDialogs", "hours"),
    QT_TRANSLATE_NOOP("FileDialogs", "days"), QT_TRANSLATE_NOOP("FileDialogs", "months"),
    QT_TRANSLATE_NOOP("FileDialogs", "years")};

// The patterns are more than text for the eye: ExtensionOf takes a saved file's extension from
// them, so each save filter needs a "*." pattern. One without it, like "(*)", would give an empty
// extension, which every suggested name ends with.
RoleText TextOf(FileRole role) {
    switch (role) {
        case FileRole::OpenChart:
            return {FileDialogs::tr("Open chart"), FileDialogs::tr("Chart files") +
                                                       " (*.json *.aaf *.JSON *.AAF);;" +
                                                       FileDialogs::tr("All files") + " (*)"};
        case FileRole::SaveChart:
            return {FileDialogs::tr("Save chart"),
                    FileDialogs::tr("Zodivex chart") + " (*.json);;" +
                        FileDialogs::tr("AAF exchange format") + " (*.aaf)"};
        case FileRole::SavePicture:
            return {FileDialogs::tr("Save picture"),
                    FileDialogs::tr("PNG picture") + " (*.png);;" + FileDialogs::tr("SVG picture") +
                        " (*.svg);;" + FileDialogs::tr("PDF page with tables") + " (*.pdf)"};
        case FileRole::SaveAnimation:
            return {FileDialogs::tr("Save animation"),
                    FileDialogs::tr("Animated GIF") + " (*.gif);;" +
                        FileDialogs::tr("Animated WebP") + " (*.webp)"};
    }
    return {"", ""};
}

// The extension of a filter such as "Zodivex chart (*.json)".
QString ExtensionOf(const QString& filter) {
    // For "(*.json)" star is 1 and the closing bracket is at 7, so five characters from 2 on are
    // taken: ".json", dot included. The end is looked for from the star on, so spaces in the
    // description do no harm, and of several patterns the first counts.
    const int star = filter.indexOf("*.");
    if (star < 0) return {};
    return filter.mid(star + 1, filter.indexOf(QRegularExpression("[ )]"), star) - star - 1);
}

QString ChooseWithDialog(QWidget* parent, FileRole role, const QString& suggested) {
    const RoleText text = TextOf(role);
    if (role == FileRole::OpenChart) {
        return QFileDialog::getOpenFileName(parent, text.Title, suggested, text.Filters);
    }
    // The filter of the suggested name's extension first chosen.
    QString selected;
    for (const QString& filter : QString(text.Filters).split(";;")) {
        if (suggested.endsWith(ExtensionOf(filter), Qt::CaseInsensitive)) selected = filter;
    }
    // The variable selected goes in as the filter to begin with and comes back as the one the user
    // left. With the JSON filter chosen, "wheel" becomes "wheel.json", while "wheel.aaf" keeps its
    // own extension.
    QString path =
        QFileDialog::getSaveFileName(parent, text.Title, suggested, text.Filters, &selected);
    // A name typed without an extension takes the chosen filter's.
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) path += ExtensionOf(selected);
    return path;
}

// The save dialog of a picture, with the caption line's box below its own controls.
QString ChoosePictureWithDialog(QWidget* parent, const QString& suggested, bool& caption) {
    const RoleText text = TextOf(FileRole::SavePicture);
    QFileDialog dialog(parent, text.Title, suggested, text.Filters);
    dialog.setObjectName("pictureDialog");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt's own dialog, so that the box can stand in it.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    for (const QString& filter : QString(text.Filters).split(";;")) {
        if (suggested.endsWith(ExtensionOf(filter), Qt::CaseInsensitive))
            dialog.selectNameFilter(filter);
    }
    auto* box =
        new QCheckBox(FileDialogs::tr("&Caption line (name, date, time, zone and place)"), &dialog);
    box->setObjectName("pictureCaption");
    box->setChecked(caption);
    // Qt's own file dialog lays itself out in a grid; the box gets a new row under the last,
    // across all columns. With another layout the cast gives null and the box is not placed in it.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
        grid->addWidget(box, grid->rowCount(), 0, 1, grid->columnCount());
    }
    // The caller's caption is written only after this line, so a cancelled dialog leaves it as it
    // was.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    caption = box->isChecked();
    QString path = dialog.selectedFiles().front();
    if (QFileInfo(path).suffix().isEmpty()) path += ExtensionOf(dialog.selectedNameFilter());
    return path;
}

// The number in front keeps the items apart even when two charts share a name, so indexOf finds
// the one chosen, and its position is the index in names.
int PickWithDialog(QWidget* parent, const QStringList& names) {
    QStringList items;
    for (int i = 0; i < names.size(); ++i) {
        items << QString("%1. %2").arg(i + 1).arg(names[i].isEmpty() ? FileDialogs::tr("(no name)")
                                                                     : names[i]);
    }
    bool ok = false;
    const QString item = QInputDialog::getItem(
        parent, FileDialogs::tr("Open chart"),
        FileDialogs::tr("The file holds %1 charts. Open which one?").arg(names.size()), items, 0,
        false, &ok);
    return ok ? static_cast<int>(items.indexOf(item)) : -1;
}

// The last plan only fills the controls; the result is built anew from them, and only when the
// dialog was accepted.
std::optional<AnimationPlan> AskWithDialog(QWidget* parent, const AnimationPlan& last) {
    QDialog dialog(parent);
    dialog.setObjectName("animationDialog");
    dialog.setWindowTitle(FileDialogs::tr("Save animation"));
    auto* form = new QFormLayout(&dialog);
    auto* count = new QSpinBox(&dialog);
    count->setObjectName("stepCount");
    count->setRange(-kMaxStepCount, kMaxStepCount);
    count->setValue(last.Step.Count);
    auto* unit = new QComboBox(&dialog);
    unit->setObjectName("stepUnit");
    for (const TimeUnitNames& names : kTimeUnitNames) {
        // The vocabulary's English word in the window's language (kUnitWords).
        unit->addItem(FileDialogs::tr(std::string(names.Plural).c_str()),
                      static_cast<int>(names.Unit));
        // The item just added is the last one, hence count() - 1. Its data holds the unit's
        // number, so reading the choice below does not depend on the translated word.
        if (names.Unit == last.Step.Unit) unit->setCurrentIndex(unit->count() - 1);
    }
    auto* step = new QHBoxLayout;
    step->addWidget(count);
    step->addWidget(unit);
    form->addRow(FileDialogs::tr("Step between frames:"), step);
    auto* frames = new QSpinBox(&dialog);
    frames->setObjectName("frames");
    frames->setRange(1, kMaxFrames);
    frames->setValue(last.Frames);
    form->addRow(FileDialogs::tr("Frames:"), frames);
    auto* fps = new QSpinBox(&dialog);
    fps->setObjectName("fps");
    fps->setRange(kMinFps, kMaxFps);
    fps->setValue(last.Fps);
    form->addRow(FileDialogs::tr("Frames a second:"), fps);
    auto* caption = new QCheckBox(
        FileDialogs::tr("Caption &line on every frame (name, date, time, zone and place)"),
        &dialog);
    caption->setObjectName("animationCaption");
    caption->setChecked(last.Caption);
    form->addRow(caption);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // A count of 0 is no step.
    QObject::connect(count, &QSpinBox::valueChanged, &dialog, [buttons](int value) {
        buttons->button(QDialogButtonBox::Ok)->setEnabled(value != 0);
    });
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    AnimationPlan plan;
    plan.Step = {count->value(), static_cast<TimeUnit>(unit->currentData().toInt())};
    plan.Frames = frames->value();
    plan.Fps = fps->value();
    plan.Caption = caption->isChecked();
    return plan;
}

}  // namespace

FileDialogs CompleteFileDialogs(FileDialogs dialogs, QWidget* parent) {
    // Held weakly: if the parent is destroyed before one of the functions is called, owner is null
    // and the dialog opens without a parent.
    QPointer<QWidget> owner(parent);
    // Noted before the next step fills ChooseFile, after which the two cases could not be told
    // apart. A caller that brings its own file chooser gets no dialog for pictures or chart names
    // either.
    const bool filesChosenElsewhere = static_cast<bool>(dialogs.ChooseFile);
    if (!dialogs.ChooseFile) {
        dialogs.ChooseFile = [owner](FileRole role, const QString& suggested) {
            return ChooseWithDialog(owner, role, suggested);
        };
    }
    if (!dialogs.ChoosePicture) {
        if (filesChosenElsewhere) {
            // The lambda holds its own copy of ChooseFile, since the parameter dialogs ends with
            // this call. The caption flag is left as the caller set it.
            dialogs.ChoosePicture = [choose = dialogs.ChooseFile](const QString& suggested, bool&) {
                return choose(FileRole::SavePicture, suggested);
            };
        } else {
            dialogs.ChoosePicture = [owner](const QString& suggested, bool& caption) {
                return ChoosePictureWithDialog(owner, suggested, caption);
            };
        }
    }
    if (!dialogs.AskName) {
        if (filesChosenElsewhere) {
            dialogs.AskName = [](const QString& current) -> std::optional<QString> {
                return current;
            };
        } else {
            dialogs.AskName = [owner](const QString& current) -> std::optional<QString> {
                bool ok = false;
                const QString name = QInputDialog::getText(
                    owner, FileDialogs::tr("Save chart as"),
                    FileDialogs::tr("The chart's &name (a person, an event):"), QLineEdit::Normal,
                    current, &ok);
                // No value means cancelled, while an emptied field accepted with OK comes back as
                // an empty name.
                if (!ok) return std::nullopt;
                return name;
            };
        }
    }
    if (!dialogs.PickChart) {
        dialogs.PickChart = [owner](const QStringList& names) {
            return PickWithDialog(owner, names);
        };
    }
    if (!dialogs.AskAnimation) {
        dialogs.AskAnimation = [owner](const AnimationPlan& last) {
            return AskWithDialog(owner, last);
        };
    }
    if (!dialogs.AnimationProgress) {
        // One progress dialog for each animation: made at (0, total), gone after the last frame.
        auto dialog = std::make_shared<std::unique_ptr<QProgressDialog>>();
        // A unique_ptr alone would make this lambda impossible to copy; inside a shared_ptr, all
        // copies work on one dialog. With 20 frames, 0 opens it, 1 to 19 move it on and 20 closes
        // it, while a negative count closes it early. The result true means go on.
        dialogs.AnimationProgress = [owner, dialog](int done, int total) {
            if (done == 0) {
                *dialog =
                    std::make_unique<QProgressDialog>(FileDialogs::tr("Drawing the animation..."),
                                                      FileDialogs::tr("Cancel"), 0, total, owner);
                (*dialog)->setObjectName("animationProgress");
                (*dialog)->setWindowTitle(FileDialogs::tr("Save animation"));
                // Wide enough that the title bar shows its title whole.
                (*dialog)->setMinimumWidth(std::max(
                    360, (*dialog)->fontMetrics().horizontalAdvance((*dialog)->windowTitle()) * 2 +
                             160));
                (*dialog)->setWindowModality(Qt::WindowModal);
                (*dialog)->setMinimumDuration(0);
                (*dialog)->setValue(0);
                return true;
            }
            // After a cancel or a close the dialog is gone, so late calls are answered with false
            // until a new 0 opens another.
            if (!*dialog) return false;
            if (done < 0) {
                // This resets the unique_ptr and so deletes the dialog; it is not
                // QProgressDialog's own reset.
                dialog->reset();
                return false;
            }
            (*dialog)->setValue(done);  // lets the events in, the Cancel button's too
            // Read after setValue has let a click on Cancel through, and before the next line may
            // delete the dialog.
            const bool going = !(*dialog)->wasCanceled();
            if (!going || done == total) dialog->reset();
            return going;
        };
    }
    return dialogs;
}

}  // namespace zv
