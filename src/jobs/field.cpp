#include "jobs/field.h"

#include "text/number.h"

namespace zenko::jobs {

Field Field::number(double v) { return Field(Kind::Number, text::formatShortest(v)); }

std::string Field::str() const {
  if (kind_ == Kind::Flag) return flagValue() ? "#TRUE#" : "#FALSE#";
  return text_;
}

std::optional<double> Field::toNumber() const {
  if (kind_ == Kind::Flag || kind_ == Kind::Empty) return 0.0;
  return text::readNumber(text_);
}

bool Field::operator==(const Field& o) const {
  auto textLike = [](const Field& f) { return f.kind_ == Kind::Text || f.kind_ == Kind::Empty; };
  if (textLike(*this) && textLike(o)) return text_ == o.text_;
  if (kind_ == Kind::Flag && o.kind_ == Kind::Flag) return flagValue() == o.flagValue();
  return kind_ == o.kind_ && text_ == o.text_;
}

Field Field::parseLine(std::string_view line) {
  size_t i = 0;
  while (i < line.size() && line[i] == ' ') ++i;
  std::string_view rest = line.substr(i);
  if (rest.empty()) return Field();
  if (rest.front() == '"') {
    auto close = rest.find('"', 1);
    if (close == std::string_view::npos) close = rest.size();
    return Field::text(std::string(rest.substr(1, close - 1)));
  }
  if (rest == "#TRUE#") return Field::flag(true);
  if (rest == "#FALSE#") return Field::flag(false);
  return Field::numberText(std::string(rest));
}

Result<std::string> Field::toLine() const {
  switch (kind_) {
    case Kind::Empty:
      return std::string();
    case Kind::Flag:
      return str();
    case Kind::Number:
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
