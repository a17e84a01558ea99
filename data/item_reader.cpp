#include "data/item_reader.h"

#include "data/plain_number.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zv {
namespace {

bool IsBlank(int c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(int c) { return c == '\n' || c == '\r'; }

std::string Quoted(const std::string& item) {
    if (item.size() <= 40) return "\"" + item + "\"";
    return "\"" + item.substr(0, 40) + "...\"";
}

}  // namespace

ItemReader::ItemReader(const std::string& path) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) Fail(errno, "");
}

ItemReader::ItemReader(InMemory, std::string_view content) {
    block_ = content.data();
    len_ = content.size();
    eof_ = true;
}

ItemReader::~ItemReader() {
    if (fd_ >= 0) ::close(fd_);
}

void ItemReader::Fail(int number, const std::string& detail) {
    if (error_ != 0) return;
    error_ = number;
    description_ = std::strerror(number);
    if (!detail.empty()) description_ += " (" + detail + ")";
}

int ItemReader::Peek() {
    if (error_ != 0) return -1;
    if (pos_ < len_) return static_cast<unsigned char>(block_[pos_]);
    if (eof_) return -1;
    ssize_t n;
    do {
        n = ::read(fd_, buffer_, sizeof buffer_);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        Fail(errno, "");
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

bool ItemReader::NextItem(std::string& out) {
    out.clear();
    if (error_ != 0) return false;
    const int itemNumber = items_ + 1;
    const auto where = [&] {
        return "item " + std::to_string(itemNumber) + ", line " + std::to_string(line_);
    };
    if (AtEnd()) {
        if (error_ == 0) {
            Fail(ENODATA, "the file ends before item " + std::to_string(itemNumber));
        }
        return false;
    }
    int c = Peek();
    if (c == '"') {
        Advance();
        while (true) {
            c = Peek();
            if (c < 0) {
                Fail(ENODATA, "the file ends inside the quoted " + where());
                return false;
            }
            if (IsLineEnd(c)) {
                Fail(EINVAL, "the quoted " + where() + " has no closing quote");
                return false;
            }
            Advance();
            if (c == '"') break;
            if (out.size() >= kMaxItemLength) {
                Fail(EOVERFLOW, where() + " is longer than " + std::to_string(kMaxItemLength) +
                                    " characters");
                return false;
            }
            out.push_back(static_cast<char>(c));
        }
        SkipBlanks();
        c = Peek();
        if (c >= 0 && c != ',' && !IsLineEnd(c)) {
            Fail(EINVAL, "text after the closing quote of " + where());
            return false;
        }
    } else {
        while (true) {
            c = Peek();
            if (c < 0 || c == ',' || IsLineEnd(c)) break;
            if (out.size() >= kMaxItemLength) {
                Fail(EOVERFLOW, where() + " is longer than " + std::to_string(kMaxItemLength) +
                                    " characters");
                return false;
            }
            out.push_back(static_cast<char>(c));
            Advance();
        }
        while (!out.empty() && IsBlank(out.back())) out.pop_back();
    }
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

bool ItemReader::ReadText(std::string& out) { return NextItem(out); }

bool ItemReader::ReadNumber(double& out) {
    std::string item;
    const int line = line_;
    if (!NextItem(item)) return false;
    const std::string where = "item " + std::to_string(items_) + ", line " + std::to_string(line);
    if (!IsPlainDecimal(item)) {
        Fail(EINVAL, where + ": " + Quoted(item) + " is not a number");
        return false;
    }
    const std::optional<double> value = PlainDecimal(item);
    if (!value) {
        Fail(ERANGE, where + ": " + Quoted(item) + " is too large");
        return false;
    }
    out = *value;
    return true;
}

bool ItemReader::ReadInteger(long long& out, long long min, long long max, const char* what) {
    std::string item;
    const int line = line_;
    if (!NextItem(item)) return false;
    const std::string where = "item " + std::to_string(items_) + ", line " + std::to_string(line);
    if (!IsPlainWhole(item)) {
        Fail(EINVAL, where + ": " + Quoted(item) + " is not a whole number");
        return false;
    }
    const std::optional<long long> value = PlainWhole(item);
    if (!value || *value < min || *value > max) {
        Fail(ERANGE, where + ": " + Quoted(item) + " does not fit " + what);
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
