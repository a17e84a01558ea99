/*
 * Starts a document from the clock's moment and offset, and turns a document into the input of the
 * chart computation.
 */
#include "document/chart_document.h"

namespace zv {

ChartDocument StartDocument(const LocalClock& now) {
    ChartDocument document;
    document.Local = now.Local;
    document.OffsetSeconds = now.OffsetSeconds;
    return document;
}

ChartInput InputOf(const ChartDocument& document) {
    ChartInput input;
    input.Day = document.Local.Day;
    input.Month = document.Local.Month;
    input.Year = document.Local.Year;
    // Dividing by 60.0 keeps the fraction: 14:30 gives 14.5, where whole-number division would
    // give 14.
    input.ClockHours = document.Local.Hour + document.Local.Minute / 60.0;
    input.OffsetSeconds = document.OffsetSeconds;
    input.LongitudeDegrees = document.LongitudeDegrees;
    input.LatitudeDegrees = document.LatitudeDegrees;
    return input;
}

}  // namespace zv
