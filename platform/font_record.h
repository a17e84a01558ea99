#pragma once
// A logical-font record: what a drawing context needs to recreate a font that a
// surface has chosen. Filled from the metrics of the font actually chosen, so
// that a face the system lacks is recorded as its substitute.

#include <cstdint>

namespace zv {

struct FontSpec {
    std::int32_t Height = 0;       // character-cell height, pixels (positive: by cell height)
    std::int32_t Width = 0;        // average character width, pixels
    std::int32_t Escapement = 0;   // always 0
    std::int32_t Orientation = 0;  // always 0
    std::int32_t Weight = 0;       // 400 normal, 700 bold
    std::uint8_t Italic = 0;
    std::uint8_t Underline = 0;
    std::uint8_t StrikeOut = 0;
    std::uint8_t CharSet = 0;
    std::uint8_t OutPrecision = 0;
    std::uint8_t ClipPrecision = 0;
    std::uint8_t Quality = 0;
    std::uint8_t PitchAndFamily = 0;
    char FaceName[33] = {};  // zero-terminated face actually chosen
    float PointSize = 0;     // the size requested, points at 96 dpi
};

}  // namespace zv
