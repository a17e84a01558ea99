#pragma once
// Sequential reader of comma- or line-separated items in a text file.
//
// Items end at a comma or a line end; blanks around an item are not part of it; a
// text item may stand in double quotes and may then contain commas. A line end right
// after a comma, and empty lines, separate nothing more. Numbers are decimal with "."
// as the point: an optional sign, digits, an optional fraction; no exponent, no
// blanks, no "nan" or "inf". Only a regular file is read: a FIFO, a device or a folder in
// its place is refused at once. A failure stops the reader for good and keeps the
// system's error number with a description of what is wrong, worded to follow the file's
// name: "ends after item 300", "cannot be read: permission denied", "has "1e5" as item 50
// (line 5): not a number".

#include <cstdint>
#include <string>
#include <string_view>

namespace zv {

class ItemReader {
  public:
    static constexpr std::size_t kMaxItemLength = 4096;
    // A larger file is refused before it is read (astro.dat and symbols.dat are a few KiB).
    static constexpr std::size_t kMaxFileBytes = 1u << 20;

    explicit ItemReader(const std::string& path);
    // Reads the items of a text held in memory (which must outlive the reader).
    struct InMemory {};
    ItemReader(InMemory, std::string_view content);
    ~ItemReader();
    ItemReader(const ItemReader&) = delete;
    ItemReader& operator=(const ItemReader&) = delete;

    bool Failed() const { return error_ != 0; }
    int ErrorNumber() const { return error_; }
    const std::string& ErrorDescription() const { return description_; }

    // True when only blanks and line ends are left (or the reader has failed).
    bool AtEnd();

    // Each returns false and fails the reader when the item is missing or does not fit.
    bool ReadText(std::string& out);
    bool ReadNumber(double& out);
    bool ReadInt16(std::int16_t& out);
    bool ReadInt32(std::int32_t& out);

    int ItemsRead() const { return items_; }

  private:
    bool NextItem(std::string& out);
    bool ReadInteger(long long& out, long long min, long long max, const char* what);
    int Peek();  // next byte or -1 at the end; reads the file in blocks
    void Advance() { ++pos_; }
    void Fail(int number, const std::string& detail);
    void SkipBlanks();

    int fd_ = -1;
    const char* block_ = buffer_;  // the bytes at hand: the buffer, or the text in memory
    char buffer_[65536];
    std::size_t pos_ = 0;
    std::size_t len_ = 0;
    bool eof_ = false;
    int error_ = 0;
    std::string description_;
    int items_ = 0;
    int line_ = 1;
};

}  // namespace zv
