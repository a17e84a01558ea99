/*
 * Fills the reference tables from astro.dat by reading its items strictly in sequence. The file
 * carries no keys, so the position of an item alone decides which field it lands in. Reading goes
 * into a scratch record that is copied to the caller's only once the last item has been read.
 */
#include "data/astro.h"

#include <memory>

#include "data/item_reader.h"

namespace zv {
namespace {

std::string Trim(const std::string& s) {
    const std::size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const std::size_t last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

// The order of these loops is the file's format. They take 12 * 4 = 48 sign items, 13 names with
// 10 * 11 = 110 elements, 120 codes and 6 * 3 = 18 aspect items: 309, which is kAstroItemCount.
bool ReadAll(ItemReader& in, AstroData& d) {
    std::string text;
    for (int r = 1; r <= 12; ++r) {
        SignRecord& sign = d.Signs[r];
        if (!in.ReadText(text)) return false;
        sign.Name = text;
        if (!in.ReadText(text)) return false;
        sign.CodeA = text;
        if (!in.ReadText(text)) return false;
        sign.CodeB = text;
        if (!in.ReadInt16(sign.Number)) return false;
    }
    OrbitalElements& e = d.Elements;
    // Listed in the order the numbers follow each body's name; swapping two entries would load
    // wrong elements without an error.
    OrbitalElements::Column* const columns[] = {
        &e.SemiMajorAxis,     &e.Eccentricity0,        &e.EccentricityRate,
        &e.Inclination0,      &e.InclinationRate,      &e.NodeLongitude0,
        &e.NodeLongitudeRate, &e.PerihelionLongitude0, &e.PerihelionLongitudeRate,
        &e.MeanAnomaly0,      &e.MeanAnomalyRate};
    for (int b = 1; b <= 13; ++b) {
        if (!in.ReadText(text)) return false;
        d.BodyNames[b] = Trim(text);
        // Bodies 11 to 13 have a name but no elements, so the next item is already another name.
        if (b > 10) continue;
        for (OrbitalElements::Column* column : columns) {
            if (!in.ReadNumber((*column)[b])) return false;
        }
    }
    for (int row = 1; row <= 12; ++row) {
        for (int item = 1; item <= 10; ++item) {
            if (!in.ReadText(text)) return false;
            d.SignBodyCodes[row][item] = text;
        }
    }
    for (int k = 1; k <= 6; ++k) {
        if (!in.ReadText(d.AspectLabels[k])) return false;
        if (!in.ReadNumber(d.AspectAngleA[k])) return false;
        if (!in.ReadNumber(d.AspectAngleB[k])) return false;
    }
    return true;
}

}  // namespace

Loaded LoadAstroData(const std::string& folder, AstroData& out) {
    ItemReader in(DataFilePath(folder, "astro.dat"));
    return LoadAstroItems(in, folder, out);
}

Loaded LoadAstroItems(ItemReader& in, const std::string& folder, AstroData& out) {
    auto data = std::make_unique<AstroData>();
    if (!ReadAll(in, *data)) {
        // The reader keeps its first failure, so the number and description still belong to the
        // item that stopped ReadAll.
        return DataFileError("astro.dat", folder, in.ErrorNumber(), in.ErrorDescription());
    }
    out = *data;
    return {};
}

}  // namespace zv
