#pragma once
// The problem of a result as an optional, for tests that look at what went wrong.

#include <optional>

#include "base/result.h"

namespace zv::testing {

template <class T, class E>
std::optional<E> ErrorOf(const Result<T, E>& result) {
    if (result) return std::nullopt;
    return result.Error();
}

}  // namespace zv::testing
