#pragma once
// The dialogs of the chart files, pictures and animations, behind a seam that tests answer:
// the usual file dialogs, the choice of one chart of several, the animation's settings and
// its progress with Cancel.

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "output/animation.h"

class QWidget;

namespace zv {

enum class FileRole { OpenChart, SaveChart, SavePicture, SaveAnimation };

struct FileDialogs {
    Q_DECLARE_TR_FUNCTIONS(FileDialogs)
  public:
    // The file chosen, or empty when the user cancelled. A save dialog has asked already
    // whether to replace a file that exists.
    std::function<QString(FileRole role, const QString& suggested)> ChooseFile;
    // The picture's file and whether it carries its caption line (caption: as last chosen);
    // an empty path when the user cancelled. Left empty by the seams, it is ChooseFile's
    // choice with the caption as it was.
    std::function<QString(const QString& suggested, bool& caption)> ChoosePicture;
    // The chart's name for Save as (current: the name it has), or none when cancelled. Left
    // empty by the seams, it keeps the current name.
    std::function<std::optional<QString>(const QString& current)> AskName;
    // Which of several charts (by their names, in the file's order), or -1.
    std::function<int(const QStringList& names)> PickChart;
    // The animation's step, frames and frames a second, or none when cancelled.
    std::function<std::optional<AnimationPlan>(const AnimationPlan& last)> AskAnimation;
    // Shown while an animation is drawn; after each frame, false when the user cancelled.
    // Starts with (0, total); the last call is (total, total), or (-1, total) when the
    // animation failed before its end.
    std::function<bool(int done, int total)> AnimationProgress;
};

// The dialogs a person sees, with parent as their window; those fields the seams left empty
// are filled.
FileDialogs CompleteFileDialogs(FileDialogs dialogs, QWidget* parent);

}  // namespace zv
