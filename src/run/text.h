// Text values: byte strings in the board's code page, at most 32,767 bytes.
#ifndef KESTRANO_RUN_TEXT_H_
#define KESTRANO_RUN_TEXT_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace kestrano {

inline constexpr size_t kTextLimit = 32767;

// Joins parts into one text; a result longer than kTextLimit is a failure.
std::string JoinText(std::initializer_list<std::string_view> parts);

// The first `count` bytes of a text, or all of it when it is shorter.
std::string FirstCharacters(const std::string& text, size_t count);

// The letter a to z turned into A to Z; every other byte unchanged.
inline char UpperCaseLetter(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// UpperCaseLetter on every byte of a text.
std::string UpperCase(std::string_view text);

}  // namespace kestrano

#endif  // KESTRANO_RUN_TEXT_H_
