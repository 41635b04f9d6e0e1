#include "run/numeric_value.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "base/ascii.h"
#include "base/failure.h"
#include "run/area_number.h"
#include "run/text.h"

namespace kestrano {
namespace {

// Digits of the value kept from a decimal number; the rest only scale it
// (before the point) or are dropped (after it).
constexpr size_t kSignificantDigits = 19;

// An exponent beyond this decides the value alone: overflow or zero.
constexpr int64_t kExponentBound = 100000;

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 99;
}

// The word from where its number would begin: after blanks, tabs and line
// feeds.
std::string_view NumberText(std::string_view word) {
  size_t i = 0;
  while (i < word.size() &&
         (word[i] == ' ' || word[i] == '\t' || word[i] == '\n'))
    ++i;
  return word.substr(i);
}

// What follows "&H", "&O" or "&", and the base it is read in.
struct PrefixedPart {
  std::string_view text;
  int base = 8;
};
std::optional<PrefixedPart> Prefixed(std::string_view text) {
  if (text.empty() || text[0] != '&') return std::nullopt;
  if (text.size() >= 2 && AsciiUpper(text[1]) == 'H')
    return PrefixedPart{text.substr(2), 16};
  if (text.size() >= 2 && AsciiUpper(text[1]) == 'O')
    return PrefixedPart{text.substr(2), 8};
  return PrefixedPart{text.substr(1), 8};
}

// A whole number after "&H", "&O" or "&": an optional sign, then the digits
// of the base.  0 to 65535 is read as 16 bits, anything else as 32 bits,
// both two's complement.
double PrefixedValue(std::string_view text, int base) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  uint64_t magnitude = 0;
  for (; i < text.size() && DigitValue(text[i]) < base; ++i) {
    magnitude = magnitude * base + DigitValue(text[i]);
    if (magnitude >= (uint64_t{1} << 32))
      throw Failure("prefixed number of 2^32 or more");
  }
  if (!negative) {
    if (magnitude <= 0xFFFF) return static_cast<int16_t>(magnitude);
    return static_cast<int32_t>(static_cast<uint32_t>(magnitude));
  }
  // A negative number is outside 0 to 65535 unless it is 0.
  return static_cast<int32_t>(static_cast<uint32_t>(0 - magnitude));
}

// Blanks, tabs, line feeds and carriage returns may stand between the
// characters of a decimal number (not before its first one).
bool IsSkippedInDecimal(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Where a decimal number is being read: the next byte, and just past the
// last byte that belongs to the number.
struct DecimalReader {
  std::string_view text;
  size_t i = 0;
  size_t number_end = 0;

  bool AtEnd() const { return i == text.size(); }
  void Skip() {
    while (i < text.size() && IsSkippedInDecimal(text[i])) ++i;
  }
  // Takes the byte at `i` as part of the number.
  void Take() { number_end = ++i; }
  // An optional sign; whether it was "-".
  bool TakeSign() {
    if (AtEnd() || (text[i] != '+' && text[i] != '-')) return false;
    bool negative = text[i] == '-';
    Take();
    return negative;
  }
};

// The digits before the exponent, with at most one point among them.
struct Mantissa {
  std::string digits;  // significant digits kept, no leading zeros
  int64_t scale = 0;   // power of ten that digits are multiplied by
  bool any_digit = false;
  size_t digits_after_point = 0;
};

Mantissa ReadMantissa(DecimalReader& reader) {
  Mantissa mantissa;
  bool seen_point = false;
  for (;;) {
    if (reader.number_end > 0) reader.Skip();
    if (reader.AtEnd()) break;
    char c = reader.text[reader.i];
    if (c == '.' && !seen_point) {
      seen_point = true;
    } else if (IsAsciiDigit(c)) {
      mantissa.any_digit = true;
      if (seen_point) ++mantissa.digits_after_point;
      if (mantissa.digits.empty() && c == '0') {
        if (seen_point) --mantissa.scale;  // a leading zero after the point
      } else if (mantissa.digits.size() < kSignificantDigits) {
        mantissa.digits.push_back(c);
        if (seen_point) --mantissa.scale;
      } else if (!seen_point) {
        ++mantissa.scale;  // a further digit before the point
      }                    // a further digit after the point is dropped
    } else {
      break;
    }
    reader.Take();
  }
  return mantissa;
}

// The exponent after its E or D (taken already), kept within
// kExponentBound.
int64_t ReadExponent(DecimalReader& reader) {
  reader.Skip();
  bool negative = reader.TakeSign();
  int64_t exponent = 0;
  for (;;) {
    reader.Skip();
    if (reader.AtEnd() || !IsAsciiDigit(reader.text[reader.i])) break;
    if (exponent < kExponentBound)
      exponent = exponent * 10 + (reader.text[reader.i] - '0');
    reader.Take();
  }
  return negative ? -exponent : exponent;
}

// `digits` times ten to the `power`, as the nearest double.
double ScaledValue(const std::string& digits, int64_t power) {
  // digits * 10^power lies in [10^(order - 1), 10^order).
  int64_t order = static_cast<int64_t>(digits.size()) + power;
  if (order > 400) throw Failure("number too large");
  if (order <= -400) return 0;
  double value = 0;
  std::string form = digits + "e" + std::to_string(power);
  std::from_chars_result result =
      std::from_chars(form.data(), form.data() + form.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    if (order > 0) throw Failure("number too large");
    return 0;  // too small for a double
  }
  if (result.ec != std::errc() || std::isinf(value))
    throw Failure("number too large");
  return value;
}

double DecimalValue(std::string_view text) {
  DecimalReader reader{text};
  bool negative = reader.TakeSign();
  Mantissa mantissa = ReadMantissa(reader);

  bool has_exponent = false;
  int64_t exponent = 0;
  if (mantissa.any_digit && !reader.AtEnd() &&
      (AsciiUpper(text[reader.i]) == 'E' || AsciiUpper(text[reader.i]) == 'D')) {
    has_exponent = true;
    reader.Take();
    exponent = ReadExponent(reader);
  }

  if (reader.number_end < text.size() && text[reader.number_end] == '@' &&
      (has_exponent || mantissa.digits_after_point > 4))
    throw Failure(
        "currency mark on a number with an exponent or more than "
        "four decimals");

  if (mantissa.digits.empty()) return negative ? -0.0 : 0.0;
  double value = ScaledValue(mantissa.digits, mantissa.scale + exponent);
  return negative ? -value : value;
}

}  // namespace

double NumericValue(std::string_view word) {
  std::string_view text = NumberText(word);
  if (std::optional<PrefixedPart> prefixed = Prefixed(text))
    return PrefixedValue(prefixed->text, prefixed->base);
  return DecimalValue(text);
}

bool BeginsWithNumber(std::string_view word) {
  std::string_view text = NumberText(word);
  if (std::optional<PrefixedPart> prefixed = Prefixed(text)) {
    std::string_view digits = prefixed->text;
    if (!digits.empty() && (digits[0] == '+' || digits[0] == '-'))
      digits.remove_prefix(1);
    return !digits.empty() && DigitValue(digits[0]) < prefixed->base;
  }
  DecimalReader reader{text};
  reader.TakeSign();
  return ReadMantissa(reader).any_digit;
}

int16_t ToAreaNumber(double value) {
  // Nearest whole number, halfway to the even one, whatever the rounding
  // mode of the processor.
  double rounded = std::floor(value);
  double fraction = value - rounded;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(rounded, 2.0) != 0))
    rounded += 1;
  if (!(rounded >= kAreaNumberMin && rounded <= kAreaNumberMax))
    throw Failure("it lies outside " + std::to_string(kAreaNumberMin) + " to " +
                  std::to_string(kAreaNumberMax));
  return static_cast<int16_t>(rounded);
}

}  // namespace kestrano
