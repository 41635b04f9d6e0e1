// Reading a number from a command-line word.
#ifndef KESTRANO_RUN_NUMERIC_VALUE_H_
#define KESTRANO_RUN_NUMERIC_VALUE_H_

#include <cstdint>
#include <string_view>

namespace kestrano {

// NumericValue: the number at the start of a word (0 when there is none).
// A Failure for a magnitude that reaches the largest double, for a prefixed
// number of 2 to the power 32 or more, and for the at-sign cases.
double NumericValue(std::string_view word);

// ToAreaNumber: rounded half to even; a Failure outside -32768 to 32767.
int16_t ToAreaNumber(double value);

}  // namespace kestrano

#endif  // KESTRANO_RUN_NUMERIC_VALUE_H_
