#include "run/area_range.h"

#include "run/area_database.h"
#include "run/numeric_value.h"
#include "run/text.h"

namespace kestrano {

AreaRange ComputeAreaRange(const ArgWords& words, AreaDatabase& database) {
  AreaRange range;
  range.first = ToAreaNumber(NumericValue(words[0]));
  range.last = ToAreaNumber(NumericValue(words[1]));
  if (words[1].empty()) range.last = range.first;
  if (UpperCase(words[0]) == "ALL") {
    range.first = 1;
    range.last = database.RecordCount();
  }
  return range;
}

}  // namespace kestrano
