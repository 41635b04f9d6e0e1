// kestrano-list's readers and writer: FILES.BBS over any bytes, and the list
// made from it for any names, checked for what every list must be.
//
// Input: one byte of options (the date format), then the bytes of FILES.BBS
// up to the first NUL, then file names, one a line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "kestrano-list/descriptions.h"
#include "kestrano-list/list_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kestrano;
  if (size == 0) return 0;
  const DateFormat format = static_cast<DateFormat>(data[0] % 3);
  std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  size_t nul = input.find('\0');
  std::string_view bbs = input.substr(0, nul);
  std::string_view names = nul == std::string_view::npos ? std::string_view() : input.substr(nul + 1);

  std::vector<Description> descriptions = ParseDescriptions(bbs);
  for (const Description& description : descriptions) {
    Check(!description.name.empty(), "a description without a name");
    Check(description.name.find_first_of(" \t\r\n\x1a") == std::string::npos,
          "a name with a blank, a line end or a Ctrl-Z");
    for (const std::string& line : description.lines) {
      Check(line.find_first_of("\t\r\n\x1a") == std::string::npos,
            "a description line with a tab, a line end or a Ctrl-Z");
      Check(line.empty() || line.back() != ' ', "a description line ending in a blank");
    }
  }

  std::vector<ListedFile> files;
  for (size_t at = 0; at < names.size();) {
    size_t end = names.find('\n', at);
    if (end == std::string_view::npos) end = names.size();
    if (end > at) {
      ListedFile file;
      file.name = std::string(names.substr(at, end - at));
      file.size = (end - at) * 1234567ull;
      file.date = {1980 + static_cast<int>(end - at) % 200, 1 + static_cast<int>(at % 12),
                   1 + static_cast<int>(end % 31)};
      files.push_back(file);
    }
    at = end + 1;
  }
  SortByName(files);
  for (size_t i = 1; i < files.size(); ++i)
    Check(files[i - 1].key <= files[i].key, "the files are not in order");

  ListHeader header{std::string("7"), std::string(names.substr(0, 40))};
  ListText list = MakeList(files, descriptions, header, format);
  Check(list.descriptions_without_file <= descriptions.size(), "more missing than there are");
  const std::string& text = list.text;
  Check(text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0, "no line end at the end");
  size_t lines = 0;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find("\r\n", at);
    Check(end != std::string::npos, "a line without its CR LF");
    std::string_view line(text.data() + at, end - at);
    for (char c : line) {
      unsigned char byte = static_cast<unsigned char>(c);
      Check(byte >= 32 && byte != 127, "a control byte in the list");
    }
    if (line.size() > kListWidth) {
      // Only a long name may be wider: a line of its own.
      bool is_name = false;
      for (const ListedFile& file : files) is_name = is_name || file.name.size() == line.size();
      Check(is_name, "a line wider than the list that is no name");
    }
    ++lines;
    at = end + 2;
  }
  Check(lines >= files.size() + 2, "fewer lines than files");
  std::string footer = GroupedNumber(files.size()) + (files.size() == 1 ? " file, " : " files, ");
  Check(text.find("\r\n" + footer) != std::string::npos, "no footer with the count");

  std::string bare = MakeBareList(files);
  size_t bare_lines = 0;
  for (size_t at = bare.find("\r\n"); at != std::string::npos; at = bare.find("\r\n", at + 2))
    ++bare_lines;
  Check(bare_lines == files.size(), "the bare list is not one line a file");
  return 0;
}
