#include "kestrano-list/list_text.h"

#include <algorithm>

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

// Appends `text` as part of one line of the list: control bytes, which
// would break the line or act on a viewer, as '?'.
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

// Appends a description from the description column on: its first line
// after two blanks on the line `out` ends in, each further one on a line
// of its own indented to `column`; then the line end.  Lines that all fit
// `width` stand as they are; else the description is filled anew as one
// paragraph (its lines were broken for a wider column): broken at blanks,
// a word longer than `width` cut.
void AppendDescription(const std::vector<std::string>& lines, size_t width, size_t column,
                       std::string& out) {
  bool first = true;
  auto emit = [&](std::string_view piece) {
    if (first) {
      out += "  ";
    } else {
      out.append(column, ' ');
    }
    AppendLineText(piece, out);
    out += kLineEnd;
    first = false;
  };
  auto fill = [&](std::string_view text) {
    size_t piece_start = std::string_view::npos, piece_end = 0;
    for (size_t at = 0;;) {
      at = text.find_first_not_of(' ', at);
      if (at == std::string_view::npos) break;
      size_t word_end = std::min(text.find(' ', at), text.size());
      if (piece_start != std::string_view::npos && word_end - piece_start > width) {
        emit(text.substr(piece_start, piece_end - piece_start));
        piece_start = std::string_view::npos;
      }
      if (piece_start == std::string_view::npos) {
        for (; word_end - at > width; at += width) emit(text.substr(at, width));
        piece_start = at;
      }
      piece_end = at = word_end;
    }
    if (piece_start != std::string_view::npos)
      emit(text.substr(piece_start, piece_end - piece_start));
  };
  bool fits = true;
  for (const std::string& line : lines) fits = fits && line.size() <= width;
  if (fits) {
    for (const std::string& line : lines) fill(line);
  } else {
    std::string paragraph;
    for (const std::string& line : lines) {
      if (!paragraph.empty()) paragraph += ' ';
      paragraph += line;
    }
    fill(paragraph);
  }
  if (first) out += kLineEnd;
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
  // std::string compares its bytes as unsigned, as memcmp does.
  for (ListedFile& file : files) file.key = AsciiUpperCase(file.name);
  std::sort(files.begin(), files.end(), [](const ListedFile& a, const ListedFile& b) {
    if (int order = a.key.compare(b.key); order != 0) return order < 0;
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
  // Each file's description, by index; names matched case-blind, in the
  // files' order by key.
  std::vector<const Description*> described(files.size(), nullptr);
  for (const Description& description : descriptions) {
    std::string key = AsciiUpperCase(description.name);
    auto file = std::lower_bound(files.begin(), files.end(), key,
                                 [](const ListedFile& f, const std::string& k) { return f.key < k; });
    if (file == files.end() || file->key != key) {
      ++result.descriptions_without_file;
      continue;
    }
    // Names that differ only in case share the description.
    for (; file != files.end() && file->key == key; ++file) {
      size_t i = static_cast<size_t>(file - files.begin());
      if (described[i] == nullptr) described[i] = &description;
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
    if (const Description* description = described[i]) {
      AppendDescription(description->lines, description_width, description_column, out);
    } else {
      out += kLineEnd;
    }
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
    AppendLineText(file.name, out);
    out += kLineEnd;
  }
  return out;
}

}  // namespace kestrano
