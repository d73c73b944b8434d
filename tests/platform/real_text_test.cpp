// Reals to fixed-point text and back, as the typed field entry relies on them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <quorvantix/platform/runtime.h>

namespace qx::test {
namespace {

// Checks number formatting and parsing against tables of exact expected strings, error codes and
// values, with no state shared between cases. Each direction is tested on its own, including ties,
// infinities and malformed input.
struct RealCase {
  double value;
  int decimals;
  const char* text;
};

// Rounding follows the decimal digits of the value, not its binary form: 1.005 is stored slightly
// below that, yet gives 1.01. A result of zero loses its minus sign, and 25 decimals asked for
// come out as 20.
TEST(RealToTextTest, RoundsTheDecimalFormHalfAwayFromZero) {
  const RealCase cases[] = {
      {1234.567, 2, "1234.57"},
      {149.95, 2, "149.95"},
      {44.3, 4, "44.3000"},
      {0.125, 2, "0.13"},
      {-0.125, 2, "-0.13"},
      {2.5, 0, "3"},
      {1.005, 2, "1.01"},
      {2.675, 2, "2.68"},
      {9.995, 2, "10.00"},
      {999.5, 0, "1000"},
      {-0.001, 2, "0.00"},
      {-0.0, 1, "0.0"},
      {0.5, 0, "1"},
      {0.4999, 0, "0"},
      {7, 4, "7.0000"},
      {12.3456, 2, "12.35"},
      {1e-7, 3, "0.000"},
      {-1e-7, 25, "-0.00000010000000000000"},
      {123456789012.0, 1, "123456789012.0"},
  };
  for (const RealCase& c : cases) {
    EXPECT_EQ(RealToText(c.value, c.decimals), c.text) << c.value << " to " << c.decimals;
  }
}

TEST(RealToTextTest, HugeAndNonFiniteValues) {
  const std::string big = RealToText(1e300, 2);
  EXPECT_EQ(big.size(), 301u + 3u);
  EXPECT_EQ(big.substr(0, 2), "10");
  EXPECT_EQ(big.substr(big.size() - 3), ".00");
  EXPECT_EQ(RealToText(INFINITY, 2), "INF");
  EXPECT_EQ(RealToText(-INFINITY, 2), "-INF");
  EXPECT_EQ(RealToText(NAN, 2), "NAN");
}

TEST(TextToRealTest, AcceptsTheFormsTheFieldEditorProduces) {
  struct Case {
    const char* text;
    int error;
    double value;
  };
  const Case cases[] = {
      {"12.34", 0, 12.34}, {"12.", 0, 12}, {"0.5", 0, 0.5}, {"-0.5", 0, -0.5},
      {"-0.", 0, 0},       {"0007", 0, 7}, {"  5", 0, 5},   {"-", 2, 0},
      {".", 2, 0},         {"1-", 2, 0},   {"", 1, 0},      {"1234567.", 0, 1234567},
  };
  for (const Case& c : cases) {
    // The start value 99 shows that a failed parse still stores 0. The error is a position counted
    // from 1: 2 for a lone minus, where a digit is missing.
    double v = 99;
    EXPECT_EQ(TextToReal(c.text, v), c.error) << c.text;
    EXPECT_DOUBLE_EQ(v, c.value) << c.text;
  }
}

}  // namespace
}  // namespace qx::test
