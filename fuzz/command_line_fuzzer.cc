// The command line: CommandLineText and SplitWords over any command tail,
// NumericValue and ToAreaNumber over its words and over the raw bytes,
// each against a plain model of its rules, and ComputeAreaRange with a
// database of a length chosen from the input.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "base/ascii.h"
#include "base/failure.h"
#include "fuzz/fuzz_support.h"
#include "run/area_database.h"
#include "run/area_range.h"
#include "run/command_line.h"
#include "run/numeric_value.h"
#include "run/text.h"
#include "support/memory_platform.h"

namespace kestrano {
namespace {

// What a reading should give: a value, a failure, or "either" where the
// rules leave it open (the model then checks nothing more).
struct Expected {
  // Open is the default, so a result built from empty braces demands nothing about the value.
  enum { kValue, kFailure, kOpen } kind = kOpen;
  // Means something only with kValue; a failing or open result leaves it at 0.
  double value = 0;
};

Expected Value(double v) { return {Expected::kValue, v}; }
Expected Fails() { return {Expected::kFailure, 0}; }
Expected Open() { return {}; }

int DigitValue(char c, int base) {
  int d = -1;
  if (c >= '0' && c <= '9') d = c - '0';
  else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
  else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
  // A digit too large for the base counts as no digit, so in base 8 an '8' ends the number just as
  // a letter would.
  return d >= 0 && d < base ? d : -1;
}

// &H, &O and bare & numbers.
Expected ModelPrefixed(std::string_view s) {
  size_t at = 1;
  int base = 8;
  if (at < s.size() && (s[at] == 'H' || s[at] == 'h')) {
    base = 16;
    ++at;
  } else if (at < s.size() && (s[at] == 'O' || s[at] == 'o')) {
    ++at;
  }
  // The sign comes after the prefix, as in &H-1; a sign before the & never gets here, because the
  // caller looks for & as the first character.
  bool negative = false;
  if (at < s.size() && (s[at] == '+' || s[at] == '-')) {
    negative = s[at] == '-';
    ++at;
  }
  int64_t v = 0;
  for (; at < s.size() && DigitValue(s[at], base) >= 0; ++at) {
    v = v * base + DigitValue(s[at], base);
    // Testing after every digit keeps v below 2^32 before the next multiplication, so the 64-bit
    // sum cannot overflow however long the word is.
    if (v >= (int64_t{1} << 32)) return Fails();
  }
  int64_t result = negative ? -v : v;
  // Results that fit 16 bits are read as signed 16-bit numbers: &H7FFF is 32767, but &HFFFF is -1.
  if (result >= 0 && result <= 65535)
    return Value(static_cast<int16_t>(static_cast<uint16_t>(result)));
  // Everything else wraps to signed 32 bits: &H10000 stays 65536, &HFFFFFFFF becomes -1, and &H-1
  // arrives here as -1 and keeps that value.
  return Value(static_cast<int32_t>(static_cast<uint32_t>(result)));
}

// Decimal numbers written without blanks inside.
Expected ModelDecimal(std::string_view s) {
  // A blank anywhere leaves the result open, even one at the end. The caller has already removed
  // leading spaces, tabs and LFs, but not a leading CR.
  for (char c : s)
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') return Open();
  size_t at = 0;
  std::string sign;
  if (at < s.size() && (s[at] == '+' || s[at] == '-')) sign = s[at++];
  std::string before, after;  // digits before and after the point
  bool point = false;
  for (; at < s.size(); ++at) {
    if (s[at] >= '0' && s[at] <= '9') {
      (point ? after : before).push_back(s[at]);
    } else if (s[at] == '.' && !point) {
      // Only the first point is taken; a second one ends the number, so "1.2.3" reads as 1.2.
      point = true;
    } else {
      break;
    }
  }
  bool has_exponent = false;
  std::string exponent_sign, exponent;
  if (at < s.size() && (s[at] == 'E' || s[at] == 'e' || s[at] == 'D' ||
                        s[at] == 'd')) {
    // Set even when no digits follow, because "1E" still reads as 1 while "1E@" is left open.
    has_exponent = true;
    ++at;
    if (at < s.size() && (s[at] == '+' || s[at] == '-'))
      exponent_sign = s[at++];
    for (; at < s.size() && s[at] >= '0' && s[at] <= '9'; ++at)
      exponent.push_back(s[at]);
  }
  char mark = at < s.size() ? s[at] : '\0';
  // Without a digit the word is worth 0, so "ALL" or a lone "-" gives 0 and no failure; "E5" and
  // "@" stay open.
  if (before.empty() && after.empty()) {
    if (has_exponent || mark == '@') return Open();
    return Value(0);
  }
  // A number marked @ may have at most four digits after the point and no exponent: "1.2345@" has
  // a value, "1.23456@" and "1E2@" fail.
  if (mark == '@') {
    if (has_exponent && exponent.empty()) return Open();
    if (has_exponent || after.size() > 4) return Fails();
  }
  // Only the first 19 significant digits count: later ones before the
  // point become zeros, later ones after it are dropped.
  std::string digits = before + after;
  // Leading zeros are not significant, so counting starts at the first other digit; in "0.001"
  // that is the final 1.
  size_t first = digits.find_first_not_of('0');
  if (first != std::string::npos) {
    size_t keep_end = first + 19;
    // Overwriting with zeros instead of cutting keeps the number of digits before the point, and
    // with it the magnitude.
    for (size_t i = keep_end; i < digits.size(); ++i)
      digits[i] = '0';
  }
  // strtod gives the nearest double of the decimal text.
  std::string written = sign + digits.substr(0, before.size()) + "." +
                        digits.substr(before.size()) + "e" + exponent_sign +
                        (exponent.empty() ? "0" : exponent);
  double expected = std::strtod(written.c_str(), nullptr);
  if (std::isinf(expected)) return Fails();
  // A result at the very edge of the double range is left open, since rounding there decides
  // between a value and a failure.
  if (std::fabs(expected) == DBL_MAX) return Open();
  return Value(expected);
}

Expected ModelNumericValue(std::string_view word) {
  size_t start = word.find_first_not_of(std::string_view(" \t\n"));
  if (start == std::string_view::npos) return Value(0);
  word.remove_prefix(start);
  if (word[0] == '&') return ModelPrefixed(word);
  return ModelDecimal(word);
}

// NumericValue, checked against the model; nullopt on a Failure.
std::optional<double> CheckedNumericValue(std::string_view word) {
  Expected expected = ModelNumericValue(word);
  std::optional<double> value;
  // Only Failure is caught; an exception of another type leaves the function instead of passing
  // for a refusal.
  try {
    value = NumericValue(word);
  } catch (const Failure&) {
  }
  if (value) Check(std::isfinite(*value), "NumericValue not finite");
  if (expected.kind == Expected::kFailure)
    Check(!value, "NumericValue gave a value where it should fail");
  if (expected.kind == Expected::kValue) {
    Check(value.has_value(), "NumericValue failed where it should not");
    // The comparison is exact, with no tolerance, though it does not tell -0 from 0.
    Check(*value == expected.value, "NumericValue differs from the rules");
  }
  return value;
}

std::optional<int16_t> CheckedToAreaNumber(double value) {
  std::optional<int16_t> area;
  try {
    area = ToAreaNumber(value);
  } catch (const Failure&) {
  }
  double rounded = std::nearbyint(value);  // half to even
  // The range is tested after rounding: -32768.5 rounds to -32768 and fits, 32767.5 rounds to
  // 32768 and does not. NaN fails both comparisons, so it must be refused.
  bool fits = rounded >= -32768.0 && rounded <= 32767.0;
  Check(area.has_value() == fits, "ToAreaNumber range");
  if (area) Check(*area == rounded, "ToAreaNumber rounding");
  return area;
}

ArgWords ModelSplitWords(const std::string& text, size_t wanted) {
  ArgWords words;
  size_t count = 0;
  size_t at = 0;
  // The second bound matters when more words are wanted than ArgWords can hold, as with the 99
  // tried below.
  while (count < wanted && count < words.size()) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    // Leaving before a word is stored keeps trailing blanks from adding an empty one.
    if (at == text.size()) break;
    size_t end = at;
    while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
    words[count++] = text.substr(at, end - at);
    at = end;
  }
  return words;
}

std::string ModelCommandLineText(std::string tail) {
  // The cut comes before leading spaces are dropped, so they use up the limit: 120 spaces and ten
  // letters leave six letters.
  tail = tail.substr(0, 126);
  size_t start = tail.find_first_not_of(' ');
  if (start == std::string::npos) return "";
  tail.erase(0, start);
  // The length is given explicitly because the set contains a NUL, which would otherwise end the
  // literal.
  size_t end = tail.find_first_of(std::string_view("\r\0", 2));
  if (end != std::string::npos) tail.resize(end);
  return AsciiUpperCase(tail);
}

// Lengths on both sides of the limits used below: 511 and 512 around one whole 512-byte unit,
// 32768 * 512 around the 32767 cap, and values beyond 32 bits.
constexpr uint64_t kLengths[] = {
    0,           511,         512,          1000,
    5 * 512,     32767 * 512, 32768 * 512 - 1, 32768 * 512,
    1ull << 32,  1ull << 40,  ~0ull};

}  // namespace
}  // namespace kestrano

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kestrano;
  // Built with an explicit size, so NUL bytes in the input stay in the tail.
  std::string tail(reinterpret_cast<const char*>(data), size);

  std::string text = CommandLineText(tail);
  Check(text == ModelCommandLineText(tail), "CommandLineText");
  Check(text.size() <= 126, "CommandLineText over 126 bytes");

  for (size_t wanted : {size_t{0}, size_t{1}, size_t{2}, size_t{15}, size_t{99}})
    Check(SplitWords(text, wanted) == ModelSplitWords(text, wanted),
          "SplitWords");
  ArgWords words = SplitWords(text, 2);

  // Each word alone, then the whole raw input as one word.
  for (const std::string& word : {words[0], words[1]})
    if (std::optional<double> value = CheckedNumericValue(word))
      CheckedToAreaNumber(*value);
  // The raw bytes reach cases the words cannot, such as lower case, CR, NUL and more than 126
  // bytes.
  if (std::optional<double> value = CheckedNumericValue(tail))
    CheckedToAreaNumber(*value);

  // Any double at all, NaN and the infinities included.
  if (size >= 8) {
    double raw;
    // Copied, because data need not be aligned for a double.
    std::memcpy(&raw, data, sizeof raw);
    CheckedToAreaNumber(raw);
  }

  // The range, with a database of some length.
  uint64_t hash = InputHash(data, size);
  MemoryPlatform platform;
  FakeFile& file = platform.File(AreaDatabasePath("C:\\BBS"));
  file.length = kLengths[hash % (sizeof kLengths / sizeof kLengths[0])];
  // About one hash in sixteen makes asking for the length fail.
  file.length_fails = (hash >> 8) % 16 == 0;
  AreaDatabase database = AreaDatabase::Open(platform, "C:\\BBS");

  std::optional<AreaRange> expected;
  try {
    AreaRange range;
    // Both words are converted before ALL is looked at, so a second word out of range fails even
    // after ALL. The two functions used here were already held against their models above.
    range.first = ToAreaNumber(NumericValue(words[0]));
    range.last = ToAreaNumber(NumericValue(words[1]));
    // An empty second word would read as 0; it means a single area instead, so "5" gives 5 to 5.
    if (words[1].empty()) range.last = range.first;
    if (AsciiUpperCase(words[0]) == "ALL") {
      // The length matters only for ALL; "5 7" must succeed even when it cannot be had.
      if (file.length_fails) throw Failure("length");
      range.first = 1;
      // The cap is applied in 64 bits before narrowing, so a huge length gives 32767. Under 512
      // bytes the last area is 0, below the first.
      range.last = static_cast<int16_t>(
          std::min<uint64_t>(file.length / 512, 32767));
    }
    expected = range;
  } catch (const Failure&) {
  }
  std::optional<AreaRange> range;
  try {
    range = ComputeAreaRange(words, database);
  } catch (const Failure&) {
  }
  // Both sides must agree on failing first, since the comparison below reads expected whenever
  // range holds a value.
  Check(range.has_value() == expected.has_value(), "ComputeAreaRange failure");
  if (range)
    Check(range->first == expected->first && range->last == expected->last,
          "ComputeAreaRange range");
  return 0;
}
