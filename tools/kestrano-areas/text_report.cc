#include "kestrano-areas/text_report.h"

#include <algorithm>
#include <vector>

#include "kestrano-areas/cp437.h"

namespace kestrano {
namespace {

// A cell: what it shows and how many columns that takes.
struct Cell {
  std::string shown;
  size_t width;
};

Cell Plain(std::string text) {
  size_t width = text.size();
  return {std::move(text), width};
}

Cell BoardText(const std::string& bytes) {
  return {TerminalText(bytes), TerminalWidth(bytes)};
}

const char* DirectoryText(const AreaView& area) {
  if (!area.directory) return "-";
  return *area.directory ? "yes" : "no";
}

std::string Setting(const char* label, const std::string& value) {
  std::string line = label;
  line.resize(11, ' ');
  return line + value + "\n";
}

}  // namespace

std::string TextReport(const BoardView& view) {
  const Configuration& configuration = view.configuration;
  std::string out;
  out += Setting("Board", TerminalText(configuration.board_root));
  out += Setting("Database", TerminalText(view.database_path) + " (" +
                                 std::to_string(view.record_count) +
                                 (view.record_count == 1 ? " area)" : " areas)"));
  out += Setting("Command 1",
                 TerminalText(configuration.first_command) + " <list file>");
  out += Setting("Command 2",
                 TerminalText(configuration.second_command) + " <list file>");
  out += Setting("Purge", view.purge ? "on: DEL FILES.BK$ after the commands"
                                     : "off");
  out += "\n";

  if (!view.areas.empty()) {
    std::vector<std::vector<Cell>> rows = {{Plain("Area"), Plain("CD-ROM"),
                                            Plain("Dir"), Plain("Name"),
                                            Plain("Path"), Plain("List file")}};
    for (const AreaView& area : view.areas)
      rows.push_back({Plain(std::to_string(area.number)),
                      Plain(area.cd_rom ? "yes" : "no"),
                      Plain(DirectoryText(area)), BoardText(area.name.text),
                      BoardText(area.path.text), BoardText(area.list_file.text)});
    std::vector<size_t> widths(rows[0].size(), 0);
    for (const auto& row : rows)
      for (size_t i = 0; i < row.size(); ++i)
        widths[i] = std::max(widths[i], row[i].width);

    for (size_t r = 0; r < rows.size(); ++r) {
      std::string line;
      for (size_t i = 0; i < rows[r].size(); ++i) {
        const Cell& cell = rows[r][i];
        std::string padding(widths[i] - cell.width, ' ');
        // The number is right-aligned, the rest left-aligned.
        line += i == 0 ? padding + cell.shown : cell.shown + padding;
        if (i + 1 < rows[r].size()) line += "  ";
      }
      line.erase(line.find_last_not_of(' ') + 1);
      out += line + "\n";
      if (r == 0) continue;
      for (const AreaFlag& flag : view.areas[r - 1].flags)
        out += std::string(widths[0] + 2, ' ') + "! " + flag.code + ": " +
               flag.message + "\n";
    }
    out += "\n";
  }
  out += view.Summary() + "\n";
  return out;
}

}  // namespace kestrano
