#pragma once

// How a drawing's statements treat a failed operation. A failed statement
// assigns and draws nothing; what happens next is the caller's rule:
//  - Resume(): resume with the next statement, every value keeping what it
//    held before;
//  - Assigned(): report the failure so the caller can stop.

#include <optional>

#include "signal/Numeric.h"

namespace zoridozo {

// A drawing's local value. It starts empty, and an empty value reads as 0.
template <class T>
class Local {
 public:
  constexpr Local() noexcept = default;
  constexpr Local& operator=(T value) noexcept {
    value_ = value;
    return *this;
  }
  // NOLINTNEXTLINE(google-explicit-constructor): reads like the number it holds
  constexpr operator T() const noexcept { return value_.value_or(T{}); }
  [[nodiscard]] constexpr bool Empty() const noexcept { return !value_.has_value(); }

 private:
  std::optional<T> value_;
};

// One assignment statement under resume-with-next-statement: the target takes
// the outcome's value when the operation succeeded and is left alone when it
// failed.
template <class Target, class T>
constexpr void Resume(Target& target, const Outcome<T>& outcome) noexcept {
  if (outcome.Ok()) {
    target = outcome.value;
  }
}

// One assignment statement that reports its failure: true when the target took
// the value, false (target untouched) when the operation failed.
template <class Target, class T>
[[nodiscard]] constexpr bool Assigned(Target& target, const Outcome<T>& outcome) noexcept {
  if (!outcome.Ok()) {
    return false;
  }
  target = outcome.value;
  return true;
}

}  // namespace zoridozo
