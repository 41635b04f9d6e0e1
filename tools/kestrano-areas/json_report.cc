#include "kestrano-areas/json_report.h"

#include <cstdio>

#include "kestrano-areas/cp437.h"

namespace kestrano {
namespace {

const char* Bool(bool value) { return value ? "true" : "false"; }

std::string Escape(uint32_t code_point) {
  char escape[7];
  std::snprintf(escape, sizeof escape, "\\u%04x", code_point);
  return escape;
}

std::string AreaJson(const AreaView& area) {
  std::string out = "    {\n";
  out += "      \"number\": " + std::to_string(area.number) + ",\n";
  out += std::string("      \"cd_rom\": ") + Bool(area.cd_rom) + ",\n";
  out += std::string("      \"past_end\": ") + Bool(area.past_end) + ",\n";
  out += "      \"name\": " + JsonString(area.name.text) + ",\n";
  out += "      \"path\": " + JsonString(area.path.text) + ",\n";
  out += "      \"list_file\": " + JsonString(area.list_file.text) + ",\n";
  out += "      \"directory\": " +
         std::string(area.directory ? Bool(*area.directory) : "null") + ",\n";
  bool lines = area.list_file.has_nul && !area.cd_rom;
  out += "      \"first_command_line\": " +
         (lines ? JsonString(area.first_command_line) : "null") + ",\n";
  out += "      \"second_command_line\": " +
         (lines ? JsonString(area.second_command_line) : "null") + ",\n";
  out += "      \"flags\": [";
  for (size_t i = 0; i < area.flags.size(); ++i) {
    out += i == 0 ? "\n" : ",\n";
    out += "        {\"code\": " + JsonString(area.flags[i].code) +
           ", \"message\": " + JsonString(area.flags[i].message) + "}";
  }
  out += area.flags.empty() ? "]\n" : "\n      ]\n";
  out += "    }";
  return out;
}

}  // namespace

std::string JsonString(std::string_view bytes) {
  std::string out = "\"";
  for (char c : bytes) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (byte == '"') {
      out += "\\\"";
    } else if (byte == '\\') {
      out += "\\\\";
    } else if (byte >= 32 && byte < 127) {
      out += c;
    } else {
      out += Escape(BoardCharacter(byte));
    }
  }
  return out + "\"";
}

std::string JsonReport(const BoardView& view) {
  const Configuration& configuration = view.configuration;
  std::string out = "{\n";
  out += "  \"board_root\": " + JsonString(configuration.board_root) + ",\n";
  out += "  \"purge_backups\": " + std::string(Bool(view.purge)) + ",\n";
  out += "  \"first_command\": " + JsonString(configuration.first_command) + ",\n";
  out += "  \"second_command\": " + JsonString(configuration.second_command) + ",\n";
  out += "  \"database\": " + JsonString(view.database_path) + ",\n";
  out += "  \"records\": " + std::to_string(view.record_count) + ",\n";
  out += "  \"first_area\": " + std::to_string(view.range.first) + ",\n";
  out += "  \"last_area\": " + std::to_string(view.range.last) + ",\n";
  out += "  \"areas\": [";
  for (size_t i = 0; i < view.areas.size(); ++i) {
    out += i == 0 ? "\n" : ",\n";
    out += AreaJson(view.areas[i]);
  }
  out += view.areas.empty() ? "],\n" : "\n  ],\n";
  out += "  \"summary\": {\n";
  out += "    \"areas\": " + std::to_string(view.areas.size()) + ",\n";
  out += "    \"cd_rom\": " + std::to_string(view.CdRomCount()) + ",\n";
  out += "    \"flagged\": " + std::to_string(view.FlaggedCount()) + ",\n";
  out += "    \"text\": " + JsonString(view.Summary()) + "\n";
  out += "  }\n}\n";
  return out;
}

}  // namespace kestrano
