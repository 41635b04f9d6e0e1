#include "kestrano-list/list_text.h"

#include <algorithm>
#include <unordered_map>

#include "base/ascii.h"

namespace kestrano {
namespace {

constexpr char kLineEnd[] = "\r\n";
// The narrowest name column (a DOS name, 8.3, fits), the widest (a longer
// name takes a line of its own), and the narrowest description column
// that a long name may leave.
constexpr size_t kShortestNameColumn = 12;
constexpr size_t kLongestNameColumn = 20;
constexpr size_t kNarrowestDescription = 30;

// A text as one line of the list: control bytes, which would break the
// line or act on a viewer, as '?'.
std::string LineText(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte == 127) c = '?';
  }
  return result;
}

void EndLine(std::string& line, std::string& out) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
  out += line;
  out += kLineEnd;
  line.clear();
}

// `text` in pieces of at most `width` bytes, broken at blanks where it
// can be; a word longer than `width` is cut.
std::vector<std::string> Wrapped(std::string_view text, size_t width) {
  std::vector<std::string> pieces;
  std::string piece;
  size_t at = 0;
  while (at < text.size()) {
    if (text[at] == ' ') {
      ++at;
      continue;
    }
    size_t end = text.find(' ', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view word = text.substr(at, end - at);
    at = end;
    while (!word.empty()) {
      if (piece.empty() && word.size() > width) {
        pieces.emplace_back(word.substr(0, width));
        word.remove_prefix(width);
      } else if (piece.empty()) {
        piece = std::string(word);
        word = {};
      } else if (piece.size() + 1 + word.size() <= width) {
        piece += ' ';
        piece += word;
        word = {};
      } else {
        pieces.push_back(std::move(piece));
        piece.clear();
      }
    }
  }
  if (!piece.empty()) pieces.push_back(std::move(piece));
  return pieces;
}

// A description's lines as they stand when each fits the column; else
// one paragraph, filled anew (the lines were broken for a wider column).
std::vector<std::string> Paragraphs(const std::vector<std::string>& lines, size_t width) {
  bool fits = true;
  for (const std::string& line : lines) fits = fits && line.size() <= width;
  if (fits) return lines;
  std::string paragraph;
  for (const std::string& line : lines) {
    if (!paragraph.empty()) paragraph += ' ';
    paragraph += line;
  }
  return {paragraph};
}

std::string TwoDigits(int number) {
  return std::string{static_cast<char>('0' + number / 10 % 10),
                     static_cast<char>('0' + number % 10)};
}

std::string Header(const ListHeader& header) {
  if (!header.area_number && !header.area_name) return "";
  std::string line = "File area";
  if (header.area_number) line += " " + LineText(*header.area_number);
  if (header.area_name) line += ": " + LineText(*header.area_name);
  std::string out;
  EndLine(line, out);
  out += std::string(kListWidth, '=') + kLineEnd;
  return out;
}

}  // namespace

void SortByName(std::vector<ListedFile>& files) {
  std::sort(files.begin(), files.end(), [](const ListedFile& a, const ListedFile& b) {
    size_t common = std::min(a.name.size(), b.name.size());
    for (size_t i = 0; i < common; ++i) {
      unsigned char x = static_cast<unsigned char>(AsciiUpper(a.name[i]));
      unsigned char y = static_cast<unsigned char>(AsciiUpper(b.name[i]));
      if (x != y) return x < y;
    }
    if (a.name.size() != b.name.size()) return a.name.size() < b.name.size();
    return a.name < b.name;
  });
}

std::string GroupedNumber(uint64_t number) {
  std::string digits = std::to_string(number);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string FormattedDate(const ListDate& date, DateFormat format) {
  switch (format) {
    case DateFormat::kMonthDayYear:
      return TwoDigits(date.month) + "-" + TwoDigits(date.day) + "-" + TwoDigits(date.year);
    case DateFormat::kDayMonthYear:
      return TwoDigits(date.day) + "." + TwoDigits(date.month) + "." + TwoDigits(date.year);
    case DateFormat::kIso:
      break;
  }
  return TwoDigits(date.year / 100) + TwoDigits(date.year) + "-" + TwoDigits(date.month) +
         "-" + TwoDigits(date.day);
}

ListText MakeList(const std::vector<ListedFile>& files,
                  const std::vector<Description>& descriptions,
                  const ListHeader& header, DateFormat format) {
  ListText result;
  std::unordered_map<std::string, const ListedFile*> by_name;
  by_name.reserve(files.size());
  for (const ListedFile& file : files) by_name.emplace(AsciiUpperCase(file.name), &file);
  std::unordered_map<const ListedFile*, const Description*> described;
  for (const Description& description : descriptions) {
    auto file = by_name.find(AsciiUpperCase(description.name));
    if (file == by_name.end()) {
      ++result.descriptions_without_file;
    } else {
      described.emplace(file->second, &description);
    }
  }

  // The columns: the name, the size right-aligned, the date, the
  // description.
  std::vector<std::string> sizes;
  sizes.reserve(files.size());
  size_t size_width = 1;
  uint64_t total = 0;
  for (const ListedFile& file : files) {
    sizes.push_back(GroupedNumber(file.size));
    size_width = std::max(size_width, sizes.back().size());
    total += file.size;
  }
  const size_t date_width = FormattedDate({}, format).size();
  const size_t widest_name =
      std::max(kShortestNameColumn,
               std::min(kLongestNameColumn,
                        kListWidth - size_width - date_width - 5 - kNarrowestDescription));
  // As wide as the longest name that fits; longer ones take a line of
  // their own.
  size_t name_width = kShortestNameColumn;
  for (const ListedFile& file : files)
    if (file.name.size() <= widest_name) name_width = std::max(name_width, file.name.size());
  const size_t description_column = name_width + 1 + size_width + 2 + date_width + 2;
  const size_t description_width =
      kListWidth > description_column + kNarrowestDescription / 2
          ? kListWidth - description_column
          : kNarrowestDescription / 2;

  std::string& out = result.text;
  out.reserve(files.size() * 64 + 512);
  out += Header(header);
  std::string line;
  for (size_t i = 0; i < files.size(); ++i) {
    const ListedFile& file = files[i];
    line = LineText(file.name);
    if (line.size() > name_width) EndLine(line, out);
    line.resize(name_width + 1 + size_width - sizes[i].size(), ' ');
    line += sizes[i];
    line += "  ";
    line += FormattedDate(file.date, format);
    line += "  ";
    bool first = true;
    if (auto description = described.find(&file); description != described.end()) {
      for (const std::string& text : Paragraphs(description->second->lines, description_width)) {
        for (std::string& piece : Wrapped(LineText(text), description_width)) {
          if (!first) line.assign(description_column, ' ');
          line += piece;
          EndLine(line, out);
          first = false;
        }
      }
    }
    if (first) EndLine(line, out);
  }
  line = std::string(kListWidth, '-');
  EndLine(line, out);
  line = GroupedNumber(files.size()) + (files.size() == 1 ? " file, " : " files, ") +
         GroupedNumber(total) + (total == 1 ? " byte" : " bytes");
  EndLine(line, out);
  return result;
}

std::string MakeBareList(const std::vector<ListedFile>& files) {
  std::string out;
  out.reserve(files.size() * 16);
  for (const ListedFile& file : files) {
    out += LineText(file.name);
    out += kLineEnd;
  }
  return out;
}

}  // namespace kestrano
