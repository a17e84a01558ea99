#pragma once
// The program's small JSON texts (an aspect set, a chart's settings) read whole into a
// document, in bounds stated by the caller: time and memory grow with the text and no
// faster, and what the text cannot mean is refused with the reason: a zero byte (which the
// parser would take for the text's end), text after the value, nesting deeper than the
// bounds, an object of more keys or a value of more values in all than they allow, a key
// given twice (by its name; otherwise the last would win unseen).

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace zv {

struct JsonBounds {
    int MaxDepth = 4;              // objects and arrays within one another
    std::size_t MaxKeys = 64;      // keys of one object
    std::size_t MaxValues = 1024;  // values in all, objects and arrays included
};

Result<nlohmann::ordered_json> ParseBoundedJson(std::string_view text, const JsonBounds& bounds);

// The parser's handler that builds such a document; a reader of a larger text hands it the
// events of one value. Past its bounds it builds no more, says why, and goes on taking the
// value's events until the value ends, so that the larger text is still read through.
class BoundedJsonBuilder final : public nlohmann::json_sax<nlohmann::ordered_json> {
  public:
    using Json = nlohmann::ordered_json;
    explicit BoundedJsonBuilder(const JsonBounds& bounds) : bounds_(bounds) {}

    // Whether the value has ended (its last brace, or a value that is no object or array).
    bool Done() const { return started_ && open_ == 0; }
    // Why the value cannot be taken; empty while it can.
    const std::string& Failure() const { return failure_; }
    Json& Value() { return root_; }

    bool null() override { return Add(Json(nullptr)); }
    bool boolean(bool value) override { return Add(Json(value)); }
    bool number_integer(number_integer_t value) override { return Add(Json(value)); }
    bool number_unsigned(number_unsigned_t value) override { return Add(Json(value)); }
    bool number_float(number_float_t value, const string_t&) override { return Add(Json(value)); }
    bool string(string_t& value) override { return Add(Json(std::move(value))); }
    bool binary(binary_t&) override { return Add(Json(nullptr)); }
    bool start_object(std::size_t) override { return Open(Json::object()); }
    bool start_array(std::size_t) override { return Open(Json::array()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }
    bool key(string_t& key) override;
    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& error) override;

  private:
    bool Add(Json value);
    bool Open(Json container);
    bool Close();
    void FailWith(std::string reason);

    JsonBounds bounds_;
    Json root_;
    std::vector<Json*> stack_;  // the open objects and arrays; empty once failed
    std::string key_;           // the key of the next value in an object
    std::size_t values_ = 0;
    int open_ = 0;  // depth of the value, counted whether or not it is still built
    bool started_ = false;
    std::string failure_;
};

}  // namespace zv
