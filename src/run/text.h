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

}  // namespace kestrano

#endif  // KESTRANO_RUN_TEXT_H_
