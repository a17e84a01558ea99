#include "app/file_dialogs.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <memory>

#include "chart/vocabulary.h"

namespace zv {
namespace {

struct RoleText {
    const char* Title;
    const char* Filters;
};

RoleText TextOf(FileRole role) {
    switch (role) {
        case FileRole::OpenChart:
            return {"Open chart", "Chart files (*.json *.aaf *.JSON *.AAF);;All files (*)"};
        case FileRole::SaveChart:
            return {"Save chart", "Zodivex chart (*.json);;AAF exchange format (*.aaf)"};
        case FileRole::SavePicture:
            return {"Save picture",
                    "PNG picture (*.png);;SVG picture (*.svg);;PDF page with tables (*.pdf)"};
        case FileRole::SaveAnimation:
            return {"Save animation", "Animated GIF (*.gif);;Animated WebP (*.webp)"};
    }
    return {"", ""};
}

// The extension of a filter such as "Zodivex chart (*.json)".
QString ExtensionOf(const QString& filter) {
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
    QString path =
        QFileDialog::getSaveFileName(parent, text.Title, suggested, text.Filters, &selected);
    // A name typed without an extension takes the chosen filter's.
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) path += ExtensionOf(selected);
    return path;
}

int PickWithDialog(QWidget* parent, const QStringList& names) {
    QStringList items;
    for (int i = 0; i < names.size(); ++i) {
        items << QString("%1. %2").arg(i + 1).arg(names[i].isEmpty() ? "(no name)" : names[i]);
    }
    bool ok = false;
    const QString item = QInputDialog::getItem(
        parent, "Open chart",
        QString("The file holds %1 charts. Open which one?").arg(names.size()), items, 0, false,
        &ok);
    return ok ? static_cast<int>(items.indexOf(item)) : -1;
}

std::optional<AnimationPlan> AskWithDialog(QWidget* parent, const AnimationPlan& last) {
    QDialog dialog(parent);
    dialog.setObjectName("animationDialog");
    dialog.setWindowTitle("Save animation");
    auto* form = new QFormLayout(&dialog);
    auto* count = new QSpinBox(&dialog);
    count->setObjectName("stepCount");
    count->setRange(-kMaxStepCount, kMaxStepCount);
    count->setValue(last.Step.Count);
    auto* unit = new QComboBox(&dialog);
    unit->setObjectName("stepUnit");
    for (const TimeUnitNames& names : kTimeUnitNames) {
        unit->addItem(
            QString::fromUtf8(names.Plural.data(), static_cast<qsizetype>(names.Plural.size())),
            static_cast<int>(names.Unit));
        if (names.Unit == last.Step.Unit) unit->setCurrentIndex(unit->count() - 1);
    }
    auto* step = new QHBoxLayout;
    step->addWidget(count);
    step->addWidget(unit);
    form->addRow("Step between frames:", step);
    auto* frames = new QSpinBox(&dialog);
    frames->setObjectName("frames");
    frames->setRange(1, kMaxFrames);
    frames->setValue(last.Frames);
    form->addRow("Frames:", frames);
    auto* fps = new QSpinBox(&dialog);
    fps->setObjectName("fps");
    fps->setRange(kMinFps, kMaxFps);
    fps->setValue(last.Fps);
    form->addRow("Frames a second:", fps);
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
    return plan;
}

}  // namespace

FileDialogs CompleteFileDialogs(FileDialogs dialogs, QWidget* parent) {
    QPointer<QWidget> owner(parent);
    if (!dialogs.ChooseFile) {
        dialogs.ChooseFile = [owner](FileRole role, const QString& suggested) {
            return ChooseWithDialog(owner, role, suggested);
        };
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
        dialogs.AnimationProgress = [owner, dialog](int done, int total) {
            if (done == 0) {
                *dialog = std::make_unique<QProgressDialog>("Drawing the animation...", "Cancel", 0,
                                                            total, owner);
                (*dialog)->setObjectName("animationProgress");
                (*dialog)->setWindowTitle("Save animation");
                (*dialog)->setWindowModality(Qt::WindowModal);
                (*dialog)->setMinimumDuration(0);
                (*dialog)->setValue(0);
                return true;
            }
            if (!*dialog) return false;
            if (done < 0) {
                dialog->reset();
                return false;
            }
            (*dialog)->setValue(done);  // lets the events in, the Cancel button's too
            const bool going = !(*dialog)->wasCanceled();
            if (!going || done == total) dialog->reset();
            return going;
        };
    }
    return dialogs;
}

}  // namespace zv
