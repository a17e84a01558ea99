#pragma once
// Names as a search compares them: folded so that a user's spelling meets the atlas's.

#include <cstddef>
#include <string>
#include <string_view>

namespace zv {

// A UTF-8 name folded for comparison: lower case; accents and other marks taken off the
// letters ("Zürich" and "Zurich" both give "zurich", "Tromsø" "tromso", "Kraków" "krakow");
// letters that are no accented letter written out ("ß" "ss", "æ" "ae", "ł" "l", "đ" "d");
// apostrophes dropped ("Xi'an" is "xian"); every run of blanks, hyphens and other
// punctuation one blank, none at either end ("Île-de-France" is "ile de france"), but
// initials set off by points are one word ("Washington D.C." is "washington dc", "Frankfurt
// a. M." "frankfurt am"). Bytes that are not UTF-8 are dropped.
std::string FoldName(std::string_view utf8);

// The number of single-letter insertions, deletions, substitutions and swaps of two
// neighbours that turn a into b (bytes compared; for folded names).
std::size_t EditDistance(std::string_view a, std::string_view b);

}  // namespace zv
