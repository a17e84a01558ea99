#pragma once
// The question a local time that occurred twice puts to the user.

#include "chart/moment.h"

class QWidget;

namespace zv {

// Asks which reading of the time is meant, offering both by their clock time, abbreviation
// and offset ("02.30 CEST (+2:00)", "02.30 CET (+1:00)"); Fold::Ask when the user chose
// neither.
Fold AskWhichReading(QWidget* parent, const TwiceReadings& twice);

}  // namespace zv
