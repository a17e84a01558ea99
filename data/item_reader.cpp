/*
 * Cuts a file or a text in memory into items and turns them into texts or range-checked numbers.
 * Bytes come through Peek, which refills the buffer when it runs out, and Advance, which steps
 * over the byte just seen. NextItem builds one item from them and consumes its separator, and the
 * typed readers then judge the item's text. Failures go through Fail, after which Peek reports the
 * end and further reads return false, so a caller may stop at the first false and ask for the
 * error then.
 */
#include "data/item_reader.h"

#include "data/plain_number.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

namespace zv {
namespace {

bool IsBlank(int c) {
    return c == ' ' || c == '\t';
}
bool IsLineEnd(int c) {
    return c == '\n' || c == '\r';
}

// An item as a message quotes it: escaped, cut after 40 bytes.
std::string Quoted(const std::string& item) {
    std::string shown;
    for (const char c : item.substr(0, 40)) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes outside printable ASCII are shown in hex, so 0xE9 reads \xe9. The cut at 40 counts
        // the item's bytes before escaping, so the shown text can be longer.
        if (byte < 0x20 || byte >= 0x7F) {
            static constexpr char kHex[] = "0123456789abcdef";
            shown += "\\x";
            shown += kHex[byte >> 4];
            shown += kHex[byte & 15];
        } else {
            shown += c;
        }
    }
    return "\"" + shown + (item.size() > 40 ? "...\"" : "\"");
}

// "has "abc" as item 50 (line 5)"
std::string Where(const std::string& item, int number, int line) {
    return "has " + Quoted(item) + " as item " + std::to_string(number) + " (line " +
           std::to_string(line) + ")";
}

// What stands in the place of a file that is not a regular one.
const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "is a folder, not a file";
    if (S_ISFIFO(mode)) return "is a FIFO, not a regular file";
    if (S_ISSOCK(mode)) return "is a socket, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a regular file";
    return "is not a regular file";
}

// The system's description of an error as it goes on after a colon: "permission denied".
std::string Lowered(int number) {
    std::string text = std::strerror(number);
    // Lowers the first letter only when a small one follows, so that a description opening with an
    // abbreviation in capitals keeps it.
    if (text.size() > 1 && std::isupper(static_cast<unsigned char>(text[0])) &&
        std::islower(static_cast<unsigned char>(text[1]))) {
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    }
    return text;
}

}  // namespace

ItemReader::ItemReader(const std::string& path) {
    // Not blocking, so that a FIFO in the file's place is refused instead of waited on.
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd_ < 0) {
        const int number = errno;
        struct stat info {};
        // Opening a socket fails with ENXIO before there is a descriptor to examine, so the path
        // itself is looked up to name what stands there. A regular file, or a failed lookup, falls
        // through to the system's own description.
        if (number == ENXIO && ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
            Fail(number, KindOf(info.st_mode));
        } else {
            Fail(number, "cannot be read: " + Lowered(number));
        }
        return;
    }
    struct stat info {};
    // Examines the open descriptor rather than the path, so the checks apply to the very file that
    // will be read. A refused file stays open until the destructor closes it.
    if (::fstat(fd_, &info) != 0) {
        Fail(errno, "cannot be read: " + Lowered(errno));
    } else if (!S_ISREG(info.st_mode)) {
        Fail(S_ISDIR(info.st_mode) ? EISDIR : EINVAL, KindOf(info.st_mode));
    } else if (static_cast<unsigned long long>(info.st_size) > kMaxFileBytes) {
        // Read without end otherwise: the items are read on until the file's end.
        Fail(EFBIG, "is " + std::to_string(info.st_size) + " bytes long; a data file is at most " +
                        std::to_string(kMaxFileBytes >> 20) + " MiB");
    } else {
        // The flag was needed only for opening; the regular file is read in the ordinary blocking
        // way.
        const int flags = ::fcntl(fd_, F_GETFL);
        if (flags >= 0) ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
    }
}

ItemReader::ItemReader(InMemory, std::string_view content) {
    block_ = content.data();
    len_ = content.size();
    // With the end already marked, Peek never goes on to read from a descriptor, which this reader
    // does not have.
    eof_ = true;
}

ItemReader::~ItemReader() {
    if (fd_ >= 0) ::close(fd_);
}

void ItemReader::Fail(int number, const std::string& what) {
    // Keeps the first failure. Callers may therefore report a follow-up error, such as an item
    // that ends too soon after a failed read, without hiding the cause.
    if (error_ != 0) return;
    error_ = number;
    description_ = what;
}

// Looks without consuming: repeated calls give the same byte until Advance. Bytes are returned as
// 0 to 255, so 0xFF cannot be mistaken for -1. Since -1 stands for a failure as well as for the
// end, callers that must tell them apart look at error_.
int ItemReader::Peek() {
    if (error_ != 0) return -1;
    if (pos_ < len_) return static_cast<unsigned char>(block_[pos_]);
    if (eof_) return -1;
    ssize_t n;
    // A read interrupted by a signal has delivered nothing and is simply tried again.
    do {
        n = ::read(fd_, buffer_, sizeof buffer_);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        Fail(errno, "cannot be read: " + Lowered(errno));
        return -1;
    }
    if (n == 0) {
        eof_ = true;
        return -1;
    }
    pos_ = 0;
    len_ = static_cast<std::size_t>(n);
    return static_cast<unsigned char>(buffer_[0]);
}

void ItemReader::SkipBlanks() {
    while (IsBlank(Peek())) Advance();
}

// Not a pure test: it consumes the blanks and line ends it passes, so NextItem also uses it to
// reach the start of the next item.
bool ItemReader::AtEnd() {
    while (true) {
        const int c = Peek();
        if (IsBlank(c)) {
            Advance();
        } else if (IsLineEnd(c)) {
            if (c == '\n') ++line_;
            Advance();
        } else {
            return c < 0;
        }
    }
}

// On success the reader stands past the item's separator and items_ has grown by one. An empty
// item is valid: "1,,2" holds three, the middle one empty.
bool ItemReader::NextItem(std::string& out) {
    out.clear();
    if (error_ != 0) return false;
    const int itemNumber = items_ + 1;
    // Evaluated only when a message is built, so it names the line reached by then, after any
    // empty lines were skipped.
    const auto where = [&] {
        return "item " + std::to_string(itemNumber) + " (line " + std::to_string(line_) + ")";
    };
    if (AtEnd()) {
        if (error_ == 0) {
            Fail(ENODATA, itemNumber == 1 ? std::string("holds no items")
                                          : "ends after item " + std::to_string(itemNumber - 1));
        }
        return false;
    }
    int c = Peek();
    if (c == '"') {
        Advance();
        while (true) {
            c = Peek();
            if (c < 0) {
                Fail(ENODATA, "ends inside the quoted " + where());
                return false;
            }
            if (IsLineEnd(c)) {
                Fail(EINVAL, "has no closing quote in " + where());
                return false;
            }
            Advance();
            if (c == '"') break;
            // Tested after the closing quote, so an item of exactly 4096 characters still passes
            // and only one more is refused. A quote inside the item cannot be escaped; the first
            // one closes it.
            if (out.size() >= kMaxItemLength) {
                Fail(EOVERFLOW, "has an item longer than " + std::to_string(kMaxItemLength) +
                                    " characters: " + where());
                return false;
            }
            out.push_back(static_cast<char>(c));
        }
        SkipBlanks();
        c = Peek();
        // The end of the file is accepted here too, so the last item needs no line end.
        if (c >= 0 && c != ',' && !IsLineEnd(c)) {
            Fail(EINVAL, "has text after the closing quote of " + where());
            return false;
        }
    } else {
        while (true) {
            c = Peek();
            if (c < 0 || c == ',' || IsLineEnd(c)) break;
            // Blanks before the separator count towards this limit, because they are trimmed only
            // after the loop.
            if (out.size() >= kMaxItemLength) {
                Fail(EOVERFLOW, "has an item longer than " + std::to_string(kMaxItemLength) +
                                    " characters: " + where());
                return false;
            }
            out.push_back(static_cast<char>(c));
            Advance();
        }
        while (!out.empty() && IsBlank(out.back())) out.pop_back();
    }
    // A read error ends the unquoted loop just as the end of the file does; without this test a
    // cut-off item would pass as a whole one.
    if (error_ != 0) return false;
    // The separator: a comma (with any line end right after it), or a line end.
    c = Peek();
    if (c == ',') {
        Advance();
        SkipBlanks();
        c = Peek();
    }
    if (IsLineEnd(c)) {
        if (c == '\n') ++line_;
        Advance();
        if (c == '\r' && Peek() == '\n') Advance();
    }
    ++items_;
    return error_ == 0;
}

// Works directly in the caller's string, so a failed read leaves it empty or partly filled,
// whereas the number readers set their result only on success.
bool ItemReader::ReadText(std::string& out) {
    return NextItem(out);
}

bool ItemReader::ReadNumber(double& out) {
    std::string item;
    // Noted beforehand, because NextItem may step over the line end that closes the item and move
    // line_ on.
    const int line = line_;
    if (!NextItem(item)) return false;
    const std::string where = Where(item, items_, line);
    if (!IsPlainDecimal(item)) {
        Fail(EINVAL, where + ": not a number");
        return false;
    }
    const std::optional<double> value = PlainDecimal(item);
    if (!value) {
        Fail(ERANGE, where + ": too large");
        return false;
    }
    out = *value;
    return true;
}

// The bounds are inclusive, and what completes the message. Read as a 16-bit number, 40000 lies
// above 32767 and is refused with "does not fit a 16-bit number".
bool ItemReader::ReadInteger(long long& out, long long min, long long max, const char* what) {
    std::string item;
    const int line = line_;
    if (!NextItem(item)) return false;
    const std::string where = Where(item, items_, line);
    if (!IsPlainWhole(item)) {
        Fail(EINVAL, where + ": not a whole number");
        return false;
    }
    const std::optional<long long> value = PlainWhole(item);
    if (!value || *value < min || *value > max) {
        Fail(ERANGE, where + ": does not fit " + what);
        return false;
    }
    out = *value;
    return true;
}

bool ItemReader::ReadInt16(std::int16_t& out) {
    long long value = 0;
    if (!ReadInteger(value, INT16_MIN, INT16_MAX, "a 16-bit number")) return false;
    out = static_cast<std::int16_t>(value);
    return true;
}

bool ItemReader::ReadInt32(std::int32_t& out) {
    long long value = 0;
    if (!ReadInteger(value, INT32_MIN, INT32_MAX, "a 32-bit number")) return false;
    out = static_cast<std::int32_t>(value);
    return true;
}

}  // namespace zv
