#include "run/area_range.h"

#include "base/ascii.h"
#include "base/failure.h"
#include "run/area_database.h"
#include "run/numeric_value.h"
#include "run/text.h"

namespace kestrano {
namespace {

// A word of the command line as an area number; a failure names the word.
int16_t AreaNumberOf(const std::string& word) {
  try {
    return ToAreaNumber(NumericValue(word));
  } catch (const Failure& failure) {
    throw Failure("the command-line word " + word + " is no area number: " +
                  failure.what());
  }
}

}  // namespace

AreaRange ComputeAreaRange(const ArgWords& words, AreaDatabase& database) {
  AreaRange range;
  range.first = AreaNumberOf(words[0]);
  range.last = AreaNumberOf(words[1]);
  if (words[1].empty()) range.last = range.first;
  if (AsciiUpperCase(words[0]) == "ALL") {
    range.first = 1;
    range.last = database.RecordCount();
  }
  return range;
}

}  // namespace kestrano
