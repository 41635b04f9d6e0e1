#include "run/numeric_value.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "run/failure.h"

namespace kestrano {

// Stand-in: decimal numbers only, to be replaced by the full reader.
double NumericValue(std::string_view word) {
  std::string text(word);
  double value = std::strtod(text.c_str(), nullptr);
  if (std::isinf(value)) throw Failure("number too large");
  return value;
}

int16_t ToAreaNumber(double value) {
  double rounded = std::nearbyint(value);
  if (!(rounded >= -32768.0 && rounded <= 32767.0))
    throw Failure("number out of the range of area numbers");
  return static_cast<int16_t>(rounded);
}

}  // namespace kestrano
