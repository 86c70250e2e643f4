#pragma once
// One field of a job file: a line holding a quoted text, a flag, a bare number or nothing.

#include <optional>
#include <string>
#include <string_view>

#include "text/result.h"

namespace zenko::jobs {

class Field {
 public:
  enum class Kind : unsigned char { Empty, Text, Flag, Number };

  Field() = default;
  static Field empty() { return Field(); }
  static Field text(std::string utf8) { return Field(Kind::Text, std::move(utf8)); }
  static Field flag(bool b) { return Field(Kind::Flag, b ? "1" : ""); }
  // A number the program computed: written in the shortest form that reads back the same.
  static Field number(double v);
  // A number as it stood in the file; written back exactly so.
  static Field numberText(std::string raw) { return Field(Kind::Number, std::move(raw)); }

  Kind kind() const { return kind_; }
  bool isEmpty() const { return kind_ == Kind::Empty; }
  bool isText() const { return kind_ == Kind::Text; }
  bool isFlag() const { return kind_ == Kind::Flag; }
  bool isNumber() const { return kind_ == Kind::Number; }
  bool isText(std::string_view s) const { return kind_ == Kind::Text && text_ == s; }

  // Text of a text field, digits of a number, "" for empty; flags give "#TRUE#"/"#FALSE#".
  std::string str() const;
  const std::string& raw() const { return text_; }
  bool flagValue() const { return kind_ == Kind::Flag && !text_.empty(); }
  // The program-wide number rule over the field's text; nullopt on a conversion error.
  std::optional<double> toNumber() const;
  double num() const { return toNumber().value_or(0.0); }

  // Empty compares equal to the empty text, as the file format reads it back.
  bool operator==(const Field& o) const;

  // Parse one line (UTF-8, no line end).
  static Field parseLine(std::string_view line);
  // parseLine(line).num(), without making the field.
  static double lineNumber(std::string_view line);
  // The line (UTF-8) this field is written as; an error for a text that the format cannot
  // hold (a double quote or a line break inside).
  Result<std::string> toLine() const;

 private:
  Field(Kind k, std::string t) : kind_(k), text_(std::move(t)) {}
  Kind kind_ = Kind::Empty;
  std::string text_;
};

}  // namespace zenko::jobs
