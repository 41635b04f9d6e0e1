// Reading numbers from command-line words, and rounding them to area
// numbers.
#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <optional>
#include <string>

#include "base/failure.h"
#include "run/numeric_value.h"

namespace kestrano {
namespace {

struct ValueCase {
  std::string word;
  double value;
};

// Compares exactly: the reader must give this very double.
void ExpectValues(const std::vector<ValueCase>& cases) {
  for (const ValueCase& c : cases) {
    double value = 0;
    try {
      value = NumericValue(c.word);
    } catch (const Failure& failure) {
      ADD_FAILURE() << "\"" << c.word << "\" failed: " << failure.what();
      continue;
    }
    EXPECT_EQ(value, c.value) << "\"" << c.word << "\"";
  }
}

void ExpectFailures(const std::vector<std::string>& words) {
  for (const std::string& word : words)
    EXPECT_THROW(NumericValue(word), Failure) << "\"" << word << "\"";
}

TEST(NumericValueTest, PrefixedNumbers) {
  ExpectValues({
      {"&H10", 16},
      {"&h10", 16},
      {"&Hff", 255},
      {"&HaBc", 0xABC},
      {"&H7FFF", 32767},
      {"&H8000", -32768},
      {"&HFFFF", -1},
      {"&O17", 15},
      {"&o17", 15},
      {"&17", 15},
      {"&H", 0},
      {"&O", 0},
      {"&", 0},
      {"&9", 0},  // 9 is no octal digit
      {"&O8", 0},
      {"&HG", 0},
      {"&178", 15},  // the digits end at the first non-octal byte
      {"&H1G", 1},
      {"&H-10", -16},
      {"&H+10", 16},
      {"&-17", -15},  // after a bare ampersand the sign comes first
      {"&O-17", -15},
      {"&H-", 0},
      {"&H-0", 0},
      {"&H--1", 0},
      {"&H-1", -1},
      {"&H-8000", -32768},
      {"&H-FFFF", -65535},
      // Outside 0 to 65535: 32-bit two's complement.
      {"&H10000", 65536},
      {"&H7FFFFFFF", 2147483647},
      {"&H80000000", -2147483648.0},
      {"&HFFFFFFFF", -1},
      {"&O37777777777", -1},
      {"&H-80000000", -2147483648.0},
      {"&H-80000001", 2147483647},
      {"&H-FFFFFFFF", 1},
      {"&H0000000000000010", 16},  // leading zeros make no digits of value
      // Nothing is skipped inside a prefixed number.
      {"&H 10", 0},
      {"& 17", 0},
      {"&H- 1", 0},
      // Blanks, tabs and line feeds before it are.
      {" \t\n&H10", 16},
      // Type marks after it, the at sign included, change nothing.
      {"&H10%", 16},
      {"&H10&", 16},
      {"&H10!", 16},
      {"&H10#", 16},
      {"&H10@", 16},
      {"&O17@", 15},
      {"&HFFFFFFFF@", -1},
  });
}

TEST(NumericValueTest, PrefixedNumberOfTwoToThe32OrMoreFails) {
  ExpectFailures({"&H100000000", "&HFFFFFFFFF", "&O40000000000", "&40000000000",
                  "&H-100000000", "&H00000000100000000"});
}

TEST(NumericValueTest, DecimalNumbers) {
  ExpectValues({
      {"", 0},
      {"ABC", 0},
      {"ALLX", 0},
      {"12ABC", 12},
      {"5", 5},
      {"+7", 7},
      {"-3", -3},
      {"-0.4", -0.4},
      {"2.5", 2.5},
      {".5", 0.5},
      {"5.", 5},
      {"1.2.3", 1.2},
      {"1..5", 1},
      {"-", 0},
      {"+", 0},
      {".", 0},
      {"-.", 0},
      {"--5", 0},
      {"+-5", 0},
      {"007", 7},
      {"-&H10", 0},  // a prefix only counts at the start
      // Exponents: E or D, either case, optional sign.
      {"1E2", 100},
      {"1D2", 100},
      {"1e2", 100},
      {"1d2", 100},
      {"15E-1", 1.5},
      {"15E+1", 150},
      {"2.5D-3", 0.0025},
      {"1E0000000000000000000000002", 100},
      {"1E-0000002", 0.01},
      {"1E", 1},  // an exponent letter without digits is exponent 0
      {"1E+", 1},
      {"1E-", 1},
      {"1E+-2", 1},
      {"1EE2", 1},
      {"1E2.5", 100},
      {"1E2E3", 100},
      {".5E1", 5},
      {"E5", 0},
      {".E5", 0},
      {"0E999999999999999999999", 0},
      // Leading blanks, tabs and line feeds are skipped.
      {" \t\n 42", 42},
      // Between the characters of a decimal number blanks, tabs, line
      // feeds and carriage returns are skipped.
      {"1 2", 12},
      {"- 5", -5},
      {"-\r5", -5},
      {"1\n.\r5", 1.5},
      {"1 E 2", 100},
      {"1E -\t2", 0.01},
      {"1 2 A", 12},
      // Before the first character a carriage return is not skipped.
      {"\r5", 0},
      // Type marks after the number.
      {"5%", 5},
      {"5&", 5},
      {"5!", 5},
      {"5#", 5},
      {"5&H10", 5},
      {"5@", 5},
      {"1.@", 1},
      {"1.2345@", 1.2345},
      {"-.0001@", -0.0001},
      {"1.23456%", 1.23456},
      {"1E2#", 100},
      {"1.23456#@", 1.23456},  // the at sign no longer follows the number
      {"1.23456 @", 1.23456},  // nor here: the blank is not part of it
      {"1E2 @", 100},
  });
}

TEST(NumericValueTest, AtSignAfterExponentOrFiveDecimalsFails) {
  ExpectFailures({"1.23456@", "1.23450@", ".00001@", "-0.00001@", "1E2@",
                  "1D2@", "1e-2@", "1E@", "1E+@", "0E5@", "1.23 456@"});
}

TEST(NumericValueTest, NearestDouble) {
  ExpectValues({
      {"0.1", 0.1},
      {"0.3", 0.3},
      {"123456789.123456789", 123456789.123456789},
      {"2.2250738585072014E-308", DBL_MIN},
      {"1.7976931348623157E308", DBL_MAX},
      // Below DBL_MAX + half a step at the top: still DBL_MAX.
      {"1.7976931348623158E308", DBL_MAX},
      {"-1.7976931348623157E308", -DBL_MAX},
      // Halfway between two doubles: the even one.
      {"9007199254740993", 9007199254740992.0},
      {"9007199254740995", 9007199254740996.0},
      {"-9007199254740993", -9007199254740992.0},
      // Too small for a double: 0; subnormal doubles are kept.
      {"1E-400", 0},
      {"-1E-400", 0},
      {"1E-99999999999999999999", 0},
      {"2E-324", 0},
      {"4.9406564584124654E-324", 4.9406564584124654E-324},
      {"1E-310", 1E-310},
  });
}

// At most the first 19 significant digits enter the value; further digits
// before the point multiply it by ten, further digits after it are dropped.
TEST(NumericValueTest, NineteenSignificantDigits) {
  ExpectValues({
      // The 19th digit still counts: just above halfway, so rounded up.
      {"9007199254740993.001", 9007199254740994.0},
      // The 20th and later are dropped: exactly halfway, so to even.
      {"9007199254740993.0000000000001", 9007199254740992.0},
      {"9007199254740993.0009", 9007199254740992.0},
      // Leading zeros, before or after the point, are not significant.
      {"0009007199254740993.001", 9007199254740994.0},
      {"0.00009007199254740993001E20", 9007199254740994.0},
      {"0.00009007199254740993000000001E20", 9007199254740992.0},
      // 18446744073709578240 lies halfway between two doubles; its 20th
      // digit 1 only multiplies the first 19 by ten.
      {"18446744073709578241", 18446744073709576192.0},
      {"18446744073709578241.9", 18446744073709576192.0},
      {"1844674407370957824.1E1", 18446744073709576192.0},
      {"1844674407370957825", 1844674407370957825.0},
      // The digits past the 19th still count for the size of the number.
      {"1" + std::string(308, '0'), 1E308},
      {"1" + std::string(308, '0') + ".999", 1E308},
      {"0." + std::string(300, '0') + "1", 1E-301},
      // A word such as this has the double 1.5.
      {"1.4999999999999999999", 1.5},
  });
}

TEST(NumericValueTest, MagnitudeThatReachesInfinityFails) {
  ExpectFailures({"1E309", "1.8E308", "-1.8E308", "1.7976931348623159E308",
                  "1E99999999999999999999", "1D400",
                  "1" + std::string(309, '0'), "0.00001E314", "1E 4 0 0"});
}

TEST(ToAreaNumberTest, RoundsHalfToEven) {
  struct Case {
    double value;
    int expected;
  };
  const Case cases[] = {
      {0.5, 0},
      {-0.5, 0},
      {1.5, 2},
      {2.5, 2},
      {3.5, 4},
      {-1.5, -2},
      {-2.5, -2},
      {-3.5, -4},
      {0.0, 0},
      {-0.0, 0},
      {0.49999999999999994, 0},
      {2.4999999999999996, 2},
      {2.5000000000000004, 3},
      {-2.5000000000000004, -3},
      {32766.5, 32766},
      {32767.49, 32767},
      {-32767.5, -32768},
      {-32768.5, -32768},
      {std::nextafter(32767.5, 0.0), 32767},
      {4.9406564584124654E-324, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ToAreaNumber(c.value), c.expected) << c.value;
}

TEST(ToAreaNumberTest, OutsideTheAreaNumbersFails) {
  for (double value : std::initializer_list<double>{
           32767.5, 32768.0, -32768.6, -32769.0, 1E5, -1E5, 4294967296.0,
           DBL_MAX, -DBL_MAX, double{INFINITY}, double{NAN}})
    EXPECT_THROW(ToAreaNumber(value), Failure) << value;
}

TEST(ToAreaNumberTest, IgnoresTheProcessorRoundingMode) {
  int saved = std::fegetround();
  for (int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    std::fesetround(mode);
    EXPECT_EQ(ToAreaNumber(2.5), 2);
    EXPECT_EQ(ToAreaNumber(-2.5), -2);
    EXPECT_EQ(ToAreaNumber(2.6), 3);
    EXPECT_EQ(ToAreaNumber(-2.6), -3);
  }
  std::fesetround(saved);
}

// The words of a command line as they end up as area numbers.
TEST(AreaNumberOfWordTest, Words) {
  struct Case {
    std::string word;
    std::optional<int> area;  // nullopt: the reading fails
  };
  const Case cases[] = {
      {"5", 5},
      {"12ABC", 12},
      {"1E2", 100},
      {"1D2", 100},
      {"15E-1", 2},
      {"2.5", 2},
      {"3.5", 4},
      {"-0.4", 0},
      {"-0.5", 0},
      {"1.2.3", 1},
      {"+7", 7},
      {"-", 0},
      {".", 0},
      {"ABC", 0},
      {"ALL", 0},
      {"&H10", 16},
      {"&HFFFF", -1},
      {"&H", 0},
      {"&9", 0},
      {"&H7FFF", 32767},
      {"&H8000", -32768},
      {"&O17", 15},
      {"&17", 15},
      {"32767", 32767},
      {"32768", {}},
      {"32767.5", {}},
      {"32767.4", 32767},
      {"-32768", -32768},
      {"-32768.5", -32768},
      {"-32769", {}},
      {"1E5", {}},
      {"1E-400", 0},
      {"5%", 5},
      {"5#", 5},
      {"1.2345@", 1},
      {"1.23456@", {}},
      {"1E2@", {}},
      {"&H10000", {}},
      {"&HFFFF8000", -32768},
      {"&HFFFF7FFF", {}},
      {"1.4999999999999999999", 2},
      {"1.499999999999999", 1},
      {"40000", {}},
  };
  for (const Case& c : cases) {
    std::optional<int> area;
    try {
      area = ToAreaNumber(NumericValue(c.word));
    } catch (const Failure&) {
    }
    EXPECT_EQ(area, c.area) << "\"" << c.word << "\"";
  }
}

}  // namespace
}  // namespace kestrano
