// A field's number follows the program-wide rule whatever form the field has.
#include "jobs/field.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zenko::jobs {
namespace {

TEST(Field, NumberOfEveryForm) {
  const struct {
    Field field;
    double want;
  } cases[] = {
      {Field::numberText("4206188.600"), 4206188.6},
      {Field::numberText("-.5"), -0.5},
      {Field::numberText("12abc"), 12},
      {Field::text(" 12.5"), 12.5},
      {Field::text("OXI"), 0},
      {Field::empty(), 0},
      {Field::flag(true), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.field.num(), c.want) << c.field.str();
  EXPECT_FALSE(Field::numberText("1E999").toNumber().has_value());
}

// The number of a line read without making its field is the field's number, for every form.
TEST(Field, LineNumberIsTheParsedFieldsNumber) {
  const char* lines[] = {"4206188.600", "  -.5",   "\"12.5\"", "\" 7\"",  "\"ΟΧΙ\"",   "\"12ΑΒ\"",
                         "\"5",          "\"\"",    "#TRUE#",   "#FALSE#", " #TRUE#",   "#TRUE# ",
                         "",            "   ",     "\t5",      "1E999",   "\"1E999\"", "1e5",
                         "OXI",         "12abc",   "+5",       "1 2",     "- 3",       "\" -0\""};
  for (const char* line : lines) {
    double a = Field::lineNumber(line), b = Field::parseLine(line).num();
    EXPECT_TRUE(a == b && std::signbit(a) == std::signbit(b)) << '"' << line << "\" " << a << " " << b;
  }
}

}  // namespace
}  // namespace zenko::jobs
