#include <gtest/gtest.h>

#include "signal/Numeric.h"

namespace zoridozo {
namespace {

TEST(TextToNumber, ReadsTheDefaults) {
  EXPECT_EQ(TextToNumber("50").value, 50.0);
  EXPECT_EQ(TextToNumber(" 4 0 0").value, 400.0);
  EXPECT_EQ(TextToNumber("80%").value, 80.0);
}

}  // namespace
}  // namespace zoridozo
