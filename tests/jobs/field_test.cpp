// A field's number follows the program-wide rule whatever form the field has.
#include "jobs/field.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace zenko::jobs
