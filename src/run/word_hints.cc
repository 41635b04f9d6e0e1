#include "run/word_hints.h"

#include "base/ascii.h"
#include "run/numeric_value.h"

namespace kestrano {
namespace {

// The digits at `at` and after, for a range's ends.
size_t DigitsFrom(std::string_view word, size_t at) {
  size_t end = at;
  while (end < word.size() && IsAsciiDigit(word[end])) ++end;
  return end - at;
}

}  // namespace

std::optional<std::string> NotANumberHint(const ArgWords& words) {
  const std::string& word = words[0];
  if (BeginsWithNumber(word)) return std::nullopt;
  std::string what = word.empty() ? std::string("the command line holds no word")
                                  : "\"" + word + "\" is not a number";
  return what + " (areas are numbered from 1); kestrano --help shows how to"
                " use it";
}

std::optional<std::string> RangeSlipHint(const ArgWords& words) {
  const std::string& word = words[0];
  if (!words[1].empty()) return std::nullopt;
  size_t first = DigitsFrom(word, 0);
  if (first == 0) return std::nullopt;
  size_t joint = word.compare(first, 2, "..") == 0 ? 2 : 1;
  if (first >= word.size() ||
      (joint == 1 && word[first] != '-' && word[first] != ','))
    return std::nullopt;
  size_t last = DigitsFrom(word, first + joint);
  if (last == 0 || first + joint + last != word.size()) return std::nullopt;
  std::string from = word.substr(0, first);
  std::string to = word.substr(first + joint);
  return "\"" + word + "\" reads as area " + from +
         " alone; a range is written as two numbers: kestrano " + from + " " +
         to;
}

}  // namespace kestrano
