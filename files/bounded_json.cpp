/*
 * Builds a JSON document from parser events while holding it to the caller's bounds. Each scalar
 * or new container goes through Add, which puts it at the root or into the innermost open
 * container; Open and Close keep the stack of those. A broken bound records a reason but lets the
 * events run on, whereas a syntax error stops the parse. ParseBoundedJson then returns either that
 * reason or the document.
 */
#include "files/bounded_json.h"

#include "platform/printable.h"

namespace zv {

void BoundedJsonBuilder::FailWith(std::string reason) {
    // The first reason stays, so a later syntax error does not hide a bound already broken.
    if (failure_.empty()) failure_ = std::move(reason);
    stack_.clear();  // nothing more is built; the events are still counted
}

bool BoundedJsonBuilder::Add(Json value) {
    started_ = true;
    if (!failure_.empty()) return true;
    // Containers count too: [1,2] makes three values.
    if (++values_ > bounds_.MaxValues) {
        FailWith("more than " + std::to_string(bounds_.MaxValues) + " values");
        return true;
    }
    if (stack_.empty()) {
        root_ = std::move(value);
        return true;
    }
    Json& top = *stack_.back();
    if (top.is_array()) {
        top.push_back(std::move(value));
    } else {
        top[key_] = std::move(value);
    }
    return true;
}

bool BoundedJsonBuilder::Open(Json container) {
    // Read before Add sets started_, since it tells the root from a nested container.
    const bool first = !started_;
    ++open_;
    if (!failure_.empty()) {
        started_ = true;
        return true;
    }
    if (open_ > bounds_.MaxDepth) {
        started_ = true;
        FailWith("nested deeper than " + std::to_string(bounds_.MaxDepth) + " levels");
        return true;
    }
    Add(std::move(container));
    if (!failure_.empty()) return true;
    if (first) {
        stack_.push_back(&root_);
    } else {
        Json& top = *stack_.back();
        // Points at the stored element, not the moved-from argument. The pointer stays valid
        // because a parent gains no further elements until this child is closed.
        stack_.push_back(top.is_array() ? &top.back() : &top[key_]);
    }
    return true;
}

bool BoundedJsonBuilder::Close() {
    --open_;
    // After a failure the stack is already empty, yet open_ must still fall so that Done can turn
    // true.
    if (!stack_.empty()) stack_.pop_back();
    return true;
}

bool BoundedJsonBuilder::key(string_t& key) {
    if (!failure_.empty() || stack_.empty()) return true;
    Json& top = *stack_.back();
    // With MaxKeys 64, the 65th key is refused here, before its value is seen.
    if (top.size() >= bounds_.MaxKeys) {
        FailWith("an object of more than " + std::to_string(bounds_.MaxKeys) + " keys");
        return true;
    }
    if (top.contains(key)) {
        FailWith("the key \"" + Printable(key, 64) + "\" is given twice");
        return true;
    }
    key_ = std::move(key);
    return true;
}

bool BoundedJsonBuilder::parse_error(std::size_t, const std::string&,
                                     const nlohmann::detail::exception& error) {
    std::string what = error.what();
    // Drops the library's prefix up to the first colon and blank, leaving the explanation.
    if (const std::size_t colon = what.find(": "); colon != std::string::npos)
        what = what.substr(colon + 2);
    FailWith("not JSON (" + Printable(what, 200) + ")");
    return false;
}

Result<nlohmann::ordered_json> ParseBoundedJson(std::string_view text, const JsonBounds& bounds) {
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        return Fail("a zero byte (at byte " + std::to_string(nul) + "): JSON is text");
    }
    BoundedJsonBuilder builder(bounds);
    nlohmann::ordered_json::sax_parse(text.begin(), text.end(), &builder);
    if (!builder.Failure().empty()) return Fail(builder.Failure());
    return std::move(builder.Value());
}

}  // namespace zv
