#pragma once
// A text of exactly N single-byte characters: shorter values are padded with
// blanks on the right, longer ones are cut after N characters.

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace zv {

template <std::size_t N>
class FixedText {
  public:
    FixedText() { chars_.fill(' '); }
    FixedText(std::string_view text) { Assign(text); }  // NOLINT: implicit by design

    // Character by character: for the short texts of a chart the compiler turns this into
    // a few stores, where a fill and a copy became a library call.
    void Assign(std::string_view text) {
        const std::size_t n = std::min(N, text.size());
        for (std::size_t i = 0; i < N; ++i) chars_[i] = i < n ? text[i] : ' ';
    }
    FixedText& operator=(std::string_view text) {
        Assign(text);
        return *this;
    }

    std::string_view View() const { return {chars_.data(), N}; }
    std::string Str() const { return std::string(View()); }
    char operator[](std::size_t i) const { return chars_[i]; }
    char& operator[](std::size_t i) { return chars_[i]; }
    static constexpr std::size_t size() { return N; }

    friend bool operator==(const FixedText& a, const FixedText& b) = default;
    friend bool operator==(const FixedText& a, std::string_view b) { return a.View() == b; }

  private:
    std::array<char, N> chars_;
};

}  // namespace zv
