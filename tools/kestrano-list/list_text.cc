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

// Appends LineText(text), copying nothing when there is nothing to change.
void AppendLineText(std::string_view text, std::string& out) {
  size_t at = out.size();
  out += text;
  for (size_t i = at; i < out.size(); ++i) {
    unsigned char byte = static_cast<unsigned char>(out[i]);
    if (byte < 32 || byte == 127) out[i] = '?';
  }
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

std::string Header(const ListHeader& header) {
  if (!header.area_number && !header.area_name) return "";
  std::string line = "File area";
  if (header.area_number) {
    line += ' ';
    AppendLineText(*header.area_number, line);
  }
  if (header.area_name) {
    line += ": ";
    AppendLineText(*header.area_name, line);
  }
  std::string out;
  EndLine(line, out);
  out += std::string(kListWidth, '=') + kLineEnd;
  return out;
}

}  // namespace

void SortByName(std::vector<ListedFile>& files) {
  // The case-blind key of each name, made once; std::string compares its
  // bytes as unsigned, as memcmp does.
  std::vector<std::pair<std::string, size_t>> keys;
  keys.reserve(files.size());
  for (size_t i = 0; i < files.size(); ++i) keys.emplace_back(AsciiUpperCase(files[i].name), i);
  std::sort(keys.begin(), keys.end(), [&files](const auto& a, const auto& b) {
    if (int order = a.first.compare(b.first); order != 0) return order < 0;
    return files[a.second].name < files[b.second].name;
  });
  std::vector<ListedFile> sorted;
  sorted.reserve(files.size());
  for (const auto& key : keys) sorted.push_back(std::move(files[key.second]));
  files = std::move(sorted);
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
  auto two = [](char* at, int number) {
    at[0] = static_cast<char>('0' + number / 10 % 10);
    at[1] = static_cast<char>('0' + number % 10);
  };
  char text[10];
  switch (format) {
    case DateFormat::kMonthDayYear:
    case DateFormat::kDayMonthYear: {
      bool month_first = format == DateFormat::kMonthDayYear;
      two(text, month_first ? date.month : date.day);
      text[2] = month_first ? '-' : '.';
      two(text + 3, month_first ? date.day : date.month);
      text[5] = text[2];
      two(text + 6, date.year);
      return std::string(text, 8);
    }
    case DateFormat::kIso:
      break;
  }
  two(text, date.year / 100);
  two(text + 2, date.year);
  text[4] = '-';
  two(text + 5, date.month);
  text[7] = '-';
  two(text + 8, date.day);
  return std::string(text, 10);
}

ListText MakeList(const std::vector<ListedFile>& files,
                  const std::vector<Description>& descriptions,
                  const ListHeader& header, DateFormat format) {
  ListText result;
  // Each file's description, by index; names matched case-blind.
  std::vector<const Description*> described(files.size(), nullptr);
  if (!descriptions.empty()) {
    std::unordered_map<std::string, size_t> by_name;
    by_name.reserve(files.size());
    for (size_t i = 0; i < files.size(); ++i) by_name.emplace(AsciiUpperCase(files[i].name), i);
    for (const Description& description : descriptions) {
      auto file = by_name.find(AsciiUpperCase(description.name));
      if (file == by_name.end()) {
        ++result.descriptions_without_file;
      } else if (described[file->second] == nullptr) {
        described[file->second] = &description;
      }
    }
  }

  // The columns: the name, the size right-aligned, the date, the
  // description.
  size_t size_width = 1;
  uint64_t total = 0;
  size_t description_bytes = 0;
  for (const ListedFile& file : files) {
    size_width = std::max(size_width, GroupedNumber(file.size).size());
    total += file.size;
  }
  for (const Description& description : descriptions)
    for (const std::string& line : description.lines) description_bytes += line.size();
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
  out.reserve(files.size() * (description_column + 2) + description_bytes * 2 + 1024);
  out += Header(header);
  std::string line;
  for (size_t i = 0; i < files.size(); ++i) {
    const ListedFile& file = files[i];
    size_t line_start = out.size();
    AppendLineText(file.name, out);
    if (file.name.size() > name_width) {
      out += kLineEnd;
      line_start = out.size();
    }
    std::string size = GroupedNumber(file.size);
    out.append(line_start + name_width + 1 + size_width - size.size() - out.size(), ' ');
    out += size;
    out += "  ";
    out += FormattedDate(file.date, format);
    bool first = true;
    if (const Description* description = described[i]) {
      for (const std::string& text : Paragraphs(description->lines, description_width)) {
        for (std::string& piece : Wrapped(LineText(text), description_width)) {
          if (first) {
            out += "  ";
          } else {
            out.append(description_column, ' ');
          }
          out += piece;
          out += kLineEnd;
          first = false;
        }
      }
    }
    if (first) out += kLineEnd;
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
