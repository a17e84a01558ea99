#pragma once
// The seams a window test starts from: the program's own data, the clock at 21/03/1990 12.00
// at +1:00, a fixed backdrop, no held-button calibration or waits, message boxes that show
// nothing, and the settings in the file given. Each test sets what it watches on top.
#include <QString>

#include "app/main_window.h"

namespace zv {

inline WindowSeams QuietSeams(const QString& settingsFile) {
    WindowSeams seams;
    seams.Folder = ZV_BIN_DIR;
    seams.Now = [] { return LocalClock{{1990, 3, 21, 12, 0}, 3600}; };
    seams.Seed = 5;
    seams.CalibrationCount = 0;
    seams.YieldWaitMs = 0;
    seams.ShowMessage = [](const QString&) {};
    seams.SettingsFile = settingsFile;
    return seams;
}

}  // namespace zv
