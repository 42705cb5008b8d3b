#pragma once

#include <string>
#include <utility>
#include <variant>

namespace korvane {

// An error value; kept as a distinct type so that Result<std::string> stays unambiguous.
template <typename E = std::string>
struct Err {
  explicit Err(E e) : error(std::move(e)) {}
  E error;
};

template <typename E>
Err(E) -> Err<E>;
Err(const char*) -> Err<std::string>;

// A value or an error, in the spirit of std::expected (not available with our C++20 toolchain).
template <typename T, typename E = std::string>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  template <typename F>
  Result(Err<F> err) : state_(std::in_place_index<1>, E(std::move(err.error))) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return std::move(*this).value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  const E& error() const { return std::get<1>(state_); }
  E&& take_error() { return std::get<1>(std::move(state_)); }

 private:
  std::variant<T, E> state_;
};

// Success without a value.
struct Unit {
  friend bool operator==(Unit, Unit) = default;
};

template <typename E = std::string>
using Status = Result<Unit, E>;

inline Unit ok() { return {}; }

}  // namespace korvane
