// The one case rule of the program and of DOS names: the letters a to z
// and A to Z; every other byte, those above 127 included, has no case.
#ifndef KESTRANO_BASE_ASCII_H_
#define KESTRANO_BASE_ASCII_H_

#include <string>
#include <string_view>

namespace kestrano {

inline bool IsAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

inline bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// a to z into A to Z; every other byte unchanged.
inline char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// A to Z into a to z; every other byte unchanged.
inline char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// AsciiUpper on every byte.
inline std::string AsciiUpperCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = AsciiUpper(c);
  return result;
}

// Whether two texts differ at most in the case of a to z.
inline bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  return true;
}

}  // namespace kestrano

#endif  // KESTRANO_BASE_ASCII_H_
