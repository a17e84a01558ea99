#pragma once
// The outcome of an operation that can fail: its value, or the problem that stopped it.
// Loaders, parsers and writers all report this way:
//
//     Result<DateTime> moment = ParseDateText(text);
//     if (!moment) return moment.Error();        // hand the problem on
//     Use(*moment);
//
//     Result<void> written = WritePng(picture, path);
//     if (!written) Say(written.Reason());

#include <string>
#include <utility>
#include <variant>

namespace zv {

// Why something could not be done: one line for a person, and the system's error number
// (errno) where a system call failed, else 0.
struct Problem {
    std::string Reason;
    int Number = 0;
};

inline Problem Fail(std::string reason, int number = 0) {
    return Problem{std::move(reason), number};
}

inline const std::string& NoReason() {
    static const std::string none;
    return none;
}

template <class T, class E = Problem>
class [[nodiscard]] Result {
  public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}      // NOLINT: implicit
    Result(E problem) : state_(std::in_place_index<1>, std::move(problem)) {}  // NOLINT

    bool Ok() const { return state_.index() == 0; }
    explicit operator bool() const { return Ok(); }

    const T& operator*() const& { return std::get<0>(state_); }
    T& operator*() & { return std::get<0>(state_); }
    T&& operator*() && { return std::get<0>(std::move(state_)); }
    const T* operator->() const { return &std::get<0>(state_); }
    T* operator->() { return &std::get<0>(state_); }
    // The value, or fallback when there is none.
    T ValueOr(T fallback) const { return Ok() ? **this : std::move(fallback); }

    const E& Error() const { return std::get<1>(state_); }
    // The problem's reason; empty when there is none, so that it may stand in a message
    // that is built whether or not the operation failed.
    const std::string& Reason() const { return Ok() ? NoReason() : Error().Reason; }

    // Holds exactly this value.
    friend bool operator==(const Result& result, const T& value) {
        return result.Ok() && *result == value;
    }

  private:
    std::variant<T, E> state_;
};

// Done, or the problem.
template <class E>
class [[nodiscard]] Result<void, E> {
  public:
    Result() = default;
    Result(E problem) : problem_(std::move(problem)), failed_(true) {}  // NOLINT: implicit

    bool Ok() const { return !failed_; }
    explicit operator bool() const { return Ok(); }
    const E& Error() const { return problem_; }
    const std::string& Reason() const { return problem_.Reason; }  // empty when done

  private:
    E problem_{};
    bool failed_ = false;
};

}  // namespace zv
