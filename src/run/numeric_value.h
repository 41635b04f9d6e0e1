// Reading a number from a command-line word.
#ifndef KESTRANO_RUN_NUMERIC_VALUE_H_
#define KESTRANO_RUN_NUMERIC_VALUE_H_

#include <cstdint>
#include <string_view>

namespace kestrano {

// NumericValue: the number at the start of a word (0 when there is none),
// BASIC style: "&H", "&O" and "&" prefixed whole numbers read as 16 or 32
// bit two's complement; decimal numbers with an E or D exponent, taken to
// the nearest double from their first 19 significant digits; type marks
// % & ! # @ after the number.  A Failure for a decimal number whose double
// would be infinite, for a prefixed number of 2 to the power 32 or more, and
// for an at sign after a decimal number with an exponent or more than four
// digits after the point.
double NumericValue(std::string_view word);

// Whether a word begins with a number as NumericValue reads one (a sign,
// digits, a decimal point, an "&H", "&O" or "&" prefix with a digit after
// it), rather than giving 0 for want of one.
bool BeginsWithNumber(std::string_view word);

// ToAreaNumber: rounded half to even; a Failure outside -32768 to 32767.
int16_t ToAreaNumber(double value);

}  // namespace kestrano

#endif  // KESTRANO_RUN_NUMERIC_VALUE_H_
