/*
 * Result<T> holds either a value or an Error in one variant, and Status holds only success or an
 * Error. Both are nodiscard, so a caller that drops one gets a warning.
 */
#pragma once
// Operations return errors as values carrying the program's own Greek message.

#include <string>
#include <utility>
#include <variant>

namespace zenko {

struct Error {
  std::string message;
};

template <class T>
class [[nodiscard]] Result {
 public:
  // Both constructors are implicit, so a function can return either a T or an Error directly.
  Result(T value) : v_(std::move(value)) {}
  Result(Error e) : v_(std::move(e)) {}
  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }
  // std::get throws bad_variant_access on the wrong alternative, so test ok() first.
  T& value() { return std::get<0>(v_); }
  const T& value() const { return std::get<0>(v_); }
  T& operator*() { return value(); }
  const T& operator*() const { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  const Error& error() const { return std::get<1>(v_); }
  const std::string& message() const { return error().message; }

 private:
  std::variant<T, Error> v_;
};

// Success or an error, for operations with nothing to return.
class [[nodiscard]] Status {
 public:
  // A default Status is success, and its message() is empty.
  Status() = default;
  Status(Error e) : err_(std::move(e)), failed_(true) {}
  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  const std::string& message() const { return err_.message; }
  const Error& error() const { return err_; }

 private:
  Error err_;
  bool failed_ = false;
};

}  // namespace zenko
