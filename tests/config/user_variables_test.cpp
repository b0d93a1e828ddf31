/*
 * Checks the numbered text variables: how values are trimmed, cut and cleared, and which numbers
 * are accepted.
 */
#include "config/user_variables.h"

#include <gtest/gtest.h>

namespace moltrane {
namespace {

TEST(UserVariables, StoresTrimmedTextAndTruncatesAtTwenty) {
  UserVariables vars;
  ProblemText problem;
  EXPECT_EQ(vars.GetVariable(12), "");
  EXPECT_FALSE(vars.changed);
  EXPECT_EQ(vars.SetVariable(12, "  3.5 ", problem), ResultCode::Ok);
  EXPECT_EQ(vars.GetVariable(12), "3.5");
  EXPECT_TRUE(vars.changed);
  // Twenty-one characters give a warning, not a refusal: the first twenty are still stored.
  EXPECT_EQ(vars.SetVariable(12, "123456789012345678901", problem), ResultCode::Warning);
  EXPECT_EQ(problem.Text(), "Truncation of variable occurred.");
  EXPECT_EQ(vars.GetVariable(12), "12345678901234567890");
  // Numbers 0 and 10000 are refused, while 9999 is accepted.
  EXPECT_EQ(vars.SetVariable(0, "1", problem), ResultCode::Problem);
  EXPECT_EQ(vars.SetVariable(10000, "1", problem), ResultCode::Problem);
  EXPECT_EQ(vars.SetVariable(9999, "x", problem), ResultCode::Ok);
  vars.ClearVariables();
  EXPECT_TRUE(vars.All().empty());
}

}  // namespace
}  // namespace moltrane
