/*
 * Converts job file lines to Field values and back: parseLine classifies a line by its first
 * non-space character as empty, quoted text, flag or bare number, and toLine writes the reverse,
 * refusing content a single line cannot hold. Numbers keep their text as read, so they are written
 * back unchanged; toNumber and lineNumber read them with text::readNumber.
 */
#include "jobs/field.h"

#include "text/number.h"

namespace zenko::jobs {

Field Field::number(double v) { return Field(Kind::Number, text::formatShortest(v)); }

std::string Field::str() const {
  if (kind_ == Kind::Flag) return flagValue() ? "#TRUE#" : "#FALSE#";
  return text_;
}

std::optional<double> Field::toNumber() const {
  // A flag reads as 0 even when true; a text field goes through readNumber too, so text holding
  // digits still yields a number.
  if (kind_ == Kind::Flag || kind_ == Kind::Empty) return 0.0;
  return text::readNumber(text_);
}

bool Field::operator==(const Field& o) const {
  auto textLike = [](const Field& f) { return f.kind_ == Kind::Text || f.kind_ == Kind::Empty; };
  // So Field() equals Field::text(""), while Number "1" and Text "1" differ because their kinds
  // differ.
  if (textLike(*this) && textLike(o)) return text_ == o.text_;
  if (kind_ == Kind::Flag && o.kind_ == Kind::Flag) return flagValue() == o.flagValue();
  return kind_ == o.kind_ && text_ == o.text_;
}

namespace {

// A line's kind and the text its field holds (a flag's text is the line itself).
struct LineParts {
  Field::Kind kind;
  std::string_view text;
};

// Only leading spaces are skipped. For "\"AB\" x" the text is AB and what follows the closing
// quote is dropped; an unclosed "\"AB" also gives AB.
LineParts splitLine(std::string_view line) {
  size_t i = 0;
  while (i < line.size() && line[i] == ' ') ++i;
  std::string_view rest = line.substr(i);
  if (rest.empty()) return {Field::Kind::Empty, rest};
  if (rest.front() == '"') {
    auto close = rest.find('"', 1);
    if (close == std::string_view::npos) close = rest.size();
    return {Field::Kind::Text, rest.substr(1, close - 1)};
  }
  // Any other non-empty rest, such as "12.5 " or "abc", becomes a Number holding its raw text.
  if (rest == "#TRUE#" || rest == "#FALSE#") return {Field::Kind::Flag, rest};
  return {Field::Kind::Number, rest};
}

}  // namespace

Field Field::parseLine(std::string_view line) {
  auto [kind, text] = splitLine(line);
  switch (kind) {
    case Kind::Empty:
      return Field();
    case Kind::Flag:
      return Field::flag(text == "#TRUE#");
    case Kind::Text:
    case Kind::Number:
      break;
  }
  return Field(kind, std::string(text));
}

double Field::lineNumber(std::string_view line) {
  auto [kind, text] = splitLine(line);
  if (kind == Kind::Flag || kind == Kind::Empty) return 0.0;
  // Number text that readNumber rejects gives 0, as num() does for the same field.
  return text::readNumber(text).value_or(0.0);
}

Result<std::string> Field::toLine() const {
  switch (kind_) {
    case Kind::Empty:
      return std::string();
    case Kind::Flag:
      return str();
    case Kind::Number:
      // A line break inside would split the field into two lines when read back.
      if (text_.find_first_of("\r\n") != std::string::npos)
        return Error{"ΜΗ ΑΠΟΔΕΚΤΟΣ ΑΡΙΘΜΟΣ: " + text_};
      return text_;
    case Kind::Text:
      if (text_.find_first_of("\"\r\n") != std::string::npos)
        return Error{"ΤΟ ΚΕΙΜΕΝΟ ΔΕΝ ΜΠΟΡΕΙ ΝΑ ΠΕΡΙΕΧΕΙ ΕΙΣΑΓΩΓΙΚΑ Η ΑΛΛΑΓΗ ΓΡΑΜΜΗΣ: " + text_};
      return "\"" + text_ + "\"";
  }
  return std::string();
}

}  // namespace zenko::jobs
