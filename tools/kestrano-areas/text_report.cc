#include "kestrano-areas/text_report.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "kestrano-areas/cp437.h"
#include "kestrano-areas/host_checks.h"

namespace kestrano {
namespace {

constexpr char kCut[] = "\xe2\x80\xa6";  // "…", where a cell is cut

// A cell: what it shows, and from which end it is cut when it is too long
// (a path keeps its end, the part that tells the areas apart).
struct Cell {
  std::string shown;
  bool keep_end = false;
};

// The byte where the character `column` (from 0) of a UTF-8 text begins.
size_t ByteOfColumn(const std::string& text, size_t column) {
  size_t seen = 0;
  for (size_t at = 0; at < text.size(); ++at) {
    if ((static_cast<unsigned char>(text[at]) & 0xc0) == 0x80) continue;
    if (seen == column) return at;
    ++seen;
  }
  return text.size();
}

std::string Fit(const Cell& cell, size_t width) {
  size_t columns = Columns(cell.shown);
  if (columns <= width) return cell.shown;
  if (width == 0) return "";
  if (cell.keep_end)
    return kCut + cell.shown.substr(ByteOfColumn(cell.shown, columns - (width - 1)));
  return cell.shown.substr(0, ByteOfColumn(cell.shown, width - 1)) + kCut;
}

// Cut in the middle: its start and its end, "…" between.
std::string FitMiddle(const std::string& text, size_t width) {
  size_t columns = Columns(text);
  if (columns <= width) return text;
  if (width < 3) return Fit({text, false}, width);
  size_t head = (width - 1) / 2;
  size_t tail = width - 1 - head;
  return text.substr(0, ByteOfColumn(text, head)) + kCut +
         text.substr(ByteOfColumn(text, columns - tail));
}

// `text` broken at blanks into lines of at most `width` columns, the first
// after `first`, the others after `indent` blanks; a word longer than a
// line is broken where the line ends.  0: one line.
std::string Wrap(const std::string& first, const std::string& text,
                 size_t indent, size_t width) {
  if (width == 0 || Columns(first) + Columns(text) <= width)
    return first + text + "\n";
  std::string out = first;
  size_t column = Columns(first);
  size_t line_start = column;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(at, end - at);
    at = end + 1;
    size_t columns = Columns(word);
    if (column > line_start && column + 1 + columns > width) {
      out += '\n';
      out.append(indent, ' ');
      column = line_start = indent;
    } else if (column > line_start) {
      out += ' ';
      ++column;
    }
    while (column + columns > width && width > column) {
      size_t take = width - column;
      size_t byte = ByteOfColumn(word, take);
      out += word.substr(0, byte);
      out += '\n';
      out.append(indent, ' ');
      word.erase(0, byte);
      columns -= take;
      column = line_start = indent;
    }
    out += word;
    column += columns;
  }
  return out + "\n";
}

std::string Setting(const char* label, const std::string& value, size_t width) {
  std::string line = label;
  line.resize(11, ' ');
  return Wrap(line, value, 11, width);
}

// A problem is marked "!", a note "-".
std::string FlagLines(const std::vector<AreaFlag>& flags, size_t indent,
                      size_t width) {
  std::string out;
  for (const AreaFlag& flag : flags)
    out += Wrap(std::string(indent, ' ') + (flag.note ? "- " : "! ") +
                    flag.code + ": ",
                TerminalText(flag.message), indent + 2, width);
  return out;
}

// Each cell of one column fitted to `width`, kept apart: where cutting
// makes two different texts read the same ("Programming - …" for two
// areas), those cells are cut in the middle instead, keeping both ends,
// and failing that from the other end.
std::vector<std::string> FitColumn(const std::vector<Cell>& cells, size_t width) {
  std::vector<std::string> shown(cells.size());
  for (size_t i = 0; i < cells.size(); ++i) shown[i] = Fit(cells[i], width);
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::map<std::string, std::set<std::string>> readings;
    for (size_t i = 0; i < cells.size(); ++i)
      readings[shown[i]].insert(cells[i].shown);
    bool changed = false;
    for (size_t i = 0; i < cells.size(); ++i) {
      if (readings[shown[i]].size() < 2) continue;
      shown[i] = attempt == 0 ? FitMiddle(cells[i].shown, width)
                              : Fit({cells[i].shown, !cells[i].keep_end}, width);
      changed = true;
    }
    if (!changed) break;
  }
  return shown;
}

// The narrowest a column is cut to.
constexpr size_t kMinimum[] = {4, 6, 8, 10, 9, 10};

}  // namespace

std::string TextReport(const BoardView& view, size_t width) {
  const Configuration& configuration = view.configuration;
  std::string out;
  out += Setting("Board", TerminalText(configuration.board_root), width);
  out += Setting("Database", TerminalText(view.database_path) + " (" +
                                 std::to_string(view.record_count) +
                                 (view.record_count == 1 ? " area)" : " areas)") +
                                 (view.database_host_path
                                      ? ", found at " + HostText(*view.database_host_path)
                                      : std::string()),
                 width);
  out += Setting("Drives", HostText(view.drives_in_force), width);
  out += Setting("Command 1",
                 TerminalText(configuration.first_command) + " <list file>", width);
  out += Setting("Command 2",
                 TerminalText(configuration.second_command) + " <list file>", width);
  out += Setting("Purge", view.purge ? "on: DEL FILES.BK$ after the commands"
                                     : "off", width);
  std::string call = " (every command goes to it as: " + InterpreterCall() + ")";
  if (view.comspec && !view.comspec->empty()) {
    out += Setting("COMSPEC", HostText(*view.comspec) + call, width);
  } else if (std::optional<std::string> system = DefaultInterpreter()) {
    out += Setting("COMSPEC", (view.comspec ? "empty: " : "not set: ") +
                                  HostText(*system) + call,
                   width);
  } else if (view.comspec) {
    out += Setting("COMSPEC", "empty", width);
  }
  if (!view.board_flags.empty()) out += "\n" + FlagLines(view.board_flags, 0, width);
  out += "\n";

  if (!view.areas.empty()) {
    std::vector<std::vector<Cell>> rows = {{{"Area"}, {"CD-ROM"}, {"Name"},
                                            {"Path"}, {"List file"},
                                            {"Runs in"}}};
    for (const AreaView& area : view.areas)
      rows.push_back({{std::to_string(area.number)},
                      {area.cd_rom ? "yes" : "no"},
                      {TerminalText(area.name.text)},
                      {TerminalText(area.path.text), true},
                      {TerminalText(area.list_file.text)},
                      {area.host_directory ? HostText(*area.host_directory) : "-",
                       true}});
    const size_t count = rows[0].size();
    std::vector<size_t> widths(count, 0);
    for (const auto& row : rows)
      for (size_t i = 0; i < count; ++i)
        widths[i] = std::max(widths[i], Columns(row[i].shown));
    // Narrow the widest column that can be narrowed, one column at a time,
    // until the table fits.
    if (width > 0) {
      size_t total = 2 * (count - 1);
      for (size_t w : widths) total += w;
      while (total > width) {
        size_t widest = count;
        for (size_t i = 2; i < count; ++i)
          if (widths[i] > kMinimum[i] &&
              (widest == count || widths[i] > widths[widest]))
            widest = i;
        if (widest == count) break;
        --widths[widest];
        --total;
      }
    }

    std::vector<std::vector<std::string>> fitted(count);
    for (size_t i = 0; i < count; ++i) {
      std::vector<Cell> column;
      for (const auto& row : rows) column.push_back(row[i]);
      fitted[i] = FitColumn(column, widths[i]);
    }
    for (size_t r = 0; r < rows.size(); ++r) {
      std::string line;
      for (size_t i = 0; i < count; ++i) {
        const std::string& shown = fitted[i][r];
        std::string padding(widths[i] - Columns(shown), ' ');
        // The number is right-aligned, the rest left-aligned.
        line += i == 0 ? padding + shown : shown + padding;
        if (i + 1 < count) line += "  ";
      }
      line.erase(line.find_last_not_of(' ') + 1);
      out += line + "\n";
      if (r == 0) continue;
      out += FlagLines(view.areas[r - 1].flags, widths[0] + 2, width);
    }
    out += "\n";
  }
  out += Wrap("", view.Summary(), 0, width);
  return out;
}

}  // namespace kestrano
