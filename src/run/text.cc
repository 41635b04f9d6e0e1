#include "run/text.h"

#include "base/failure.h"

namespace kestrano {

std::string JoinText(std::initializer_list<std::string_view> parts) {
  size_t length = 0;
  for (std::string_view part : parts) length += part.size();
  if (length > kTextLimit)
    throw Failure("it would be " + std::to_string(length) +
                  " bytes long, over the limit of " +
                  std::to_string(kTextLimit) + " for a text");
  std::string text;
  text.reserve(length);
  for (std::string_view part : parts) text.append(part);
  return text;
}

std::string FirstCharacters(const std::string& text, size_t count) {
  return text.substr(0, count);
}

}  // namespace kestrano
