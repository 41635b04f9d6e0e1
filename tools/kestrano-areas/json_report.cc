/*
 * Writes the board view, or the error that stopped it, as one JSON document, built up as a string
 * with its keys in fixed order. Texts pass through one of two encoders: board texts are taken byte
 * by byte as code page 437, host texts are decoded as UTF-8. Both escape whatever is not printable
 * ASCII, so the output is plain ASCII whatever the names hold. Choosing the wrong encoder still
 * gives valid JSON, but with wrong characters in it.
 */
#include "kestrano-areas/json_report.h"

#include <cstdio>

#include "kestrano-areas/cp437.h"

namespace kestrano {
namespace {

const char* Bool(bool value) { return value ? "true" : "false"; }

std::string Escape(uint32_t code_point) {
  char escape[16];
  std::snprintf(escape, sizeof escape, "\\u%04x", code_point);
  return escape;
}

// A byte below 128 in a JSON string: itself, escaped where JSON wants it.
void AppendAsciiJson(unsigned char byte, std::string& out) {
  if (byte == '"') {
    out += "\\\"";
  } else if (byte == '\\') {
    out += "\\\\";
  } else if (byte >= 32 && byte < 127) {
    out += static_cast<char>(byte);
  } else {
    out += Escape(byte);
  }
}

// `indent` is that of the line holding the key; entries go two spaces deeper and the closing
// bracket returns to it. An empty list stays on one line as [].
std::string FlagsJson(const std::vector<AreaFlag>& flags,
                      const std::string& indent) {
  std::string out = "[";
  for (size_t i = 0; i < flags.size(); ++i) {
    out += i == 0 ? "\n" : ",\n";
    out += indent + "  {\"code\": " + JsonString(flags[i].code) +
           ", \"kind\": " + JsonString(flags[i].note ? "note" : "problem") +
           ", \"message\": " + JsonString(flags[i].message) + "}";
  }
  out += flags.empty() ? "]" : "\n" + indent + "]";
  return out;
}

std::string AreaJson(const AreaView& area) {
  std::string out = "    {\n";
  out += "      \"number\": " + std::to_string(area.number) + ",\n";
  // The std::string is needed: two plain C strings cannot be joined with +.
  out += std::string("      \"cd_rom\": ") + Bool(area.cd_rom) + ",\n";
  out += std::string("      \"past_end\": ") + Bool(area.past_end) + ",\n";
  out += "      \"name\": " + JsonString(area.name.text) + ",\n";
  out += "      \"path\": " + JsonString(area.path.text) + ",\n";
  out += "      \"list_file\": " + JsonString(area.list_file.text) + ",\n";
  // Three answers: true, false, or null when no CD was tried, so a script must not read null as a
  // failure.
  out += "      \"directory\": " +
         std::string(area.directory ? Bool(*area.directory) : "null") + ",\n";
  out += "      \"host_directory\": " +
         (area.host_directory ? JsonHostString(*area.host_directory) : "null") +
         ",\n";
  // Without a NUL in the list-file field, or for a CD-ROM area, the three keys below are still
  // written, but as null, so that an empty string is not taken for a line that was built.
  bool lines = area.list_file.has_nul && !area.cd_rom;
  out += "      \"first_command_line\": " +
         (lines ? JsonString(area.first_command_line) : "null") + ",\n";
  out += "      \"second_command_line\": " +
         (lines ? JsonString(area.second_command_line) : "null") + ",\n";
  out += "      \"list_file_argument\": " +
         (lines ? JsonString(area.list_file_argument) : "null") + ",\n";
  out += "      \"flags\": " + FlagsJson(area.flags, "      ") + "\n";
  out += "    }";
  return out;
}

}  // namespace

std::string JsonString(std::string_view bytes) {
  std::string out = "\"";
  for (char c : bytes) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 128)
      AppendAsciiJson(byte, out);
    else
      out += Escape(BoardCharacter(byte));
  }
  return out + "\"";
}

// Unlike JsonString this cannot be undone for every input: a byte that is not part of valid UTF-8
// becomes U+FFFD and its value is lost.
std::string JsonHostString(std::string_view bytes) {
  std::string out = "\"";
  for (size_t at = 0; at < bytes.size();) {
    unsigned char lead = static_cast<unsigned char>(bytes[at]);
    if (lead < 128) {
      AppendAsciiJson(lead, out);
      ++at;
      continue;
    }
    // Length 0 marks a byte that cannot start a sequence: a continuation byte, 0xc0 or 0xc1
    // (overlong forms only), or 0xf5 and up (beyond U+10FFFF).
    size_t length = lead >= 0xc2 && lead < 0xe0 ? 2
                  : lead >= 0xe0 && lead < 0xf0 ? 3
                  : lead >= 0xf0 && lead < 0xf5 ? 4 : 0;
    uint32_t code_point = length == 2 ? lead & 0x1f : length == 3 ? lead & 0x0f
                                                                  : lead & 0x07;
    // The length is checked against the end before the loop, which would otherwise read past a
    // sequence cut short.
    bool valid = length != 0 && at + length <= bytes.size();
    for (size_t i = 1; valid && i < length; ++i) {
      unsigned char next = static_cast<unsigned char>(bytes[at + i]);
      valid = (next & 0xc0) == 0x80;
      code_point = (code_point << 6) | (next & 0x3f);
    }
    // Refuses overlong forms, surrogate halves and values above U+10FFFF. Two-byte forms need no
    // test, as a lead of 0xc2 or more already gives at least 0x80.
    if (valid && ((length == 3 && (code_point < 0x800 ||
                                   (code_point >= 0xd800 && code_point < 0xe000))) ||
                  (length == 4 && (code_point < 0x10000 || code_point > 0x10ffff))))
      valid = false;
    if (!valid) {
      out += Escape(0xfffd);
      // Only one byte is skipped, so that a valid character right after a broken lead is still
      // found. The bytes E0 80 AF thus give three U+FFFD.
      ++at;
    } else if (code_point >= 0x10000) {
      code_point -= 0x10000;
      out += Escape(0xd800 + (code_point >> 10)) + Escape(0xdc00 + (code_point & 0x3ff));
      at += length;
    } else {
      out += Escape(code_point);
      at += length;
    }
  }
  return out + "\"";
}

// A script can tell this document from a report by its "error" key, which the report does not
// have.
std::string JsonError(const std::string& error,
                      const std::string& kestrano_message) {
  return "{\n  \"error\": " + JsonString(error) + ",\n  \"kestrano_message\": " +
         (kestrano_message.empty() ? "null" : JsonString(kestrano_message)) +
         "\n}\n";
}

std::string JsonReport(const BoardView& view) {
  const Configuration& configuration = view.configuration;
  std::string out = "{\n";
  out += "  \"board_root\": " + JsonString(configuration.board_root) + ",\n";
  out += "  \"purge_backups\": " + std::string(Bool(view.purge)) + ",\n";
  out += "  \"first_command\": " + JsonString(configuration.first_command) + ",\n";
  out += "  \"second_command\": " + JsonString(configuration.second_command) + ",\n";
  out += "  \"comspec\": " +
         (view.comspec ? JsonHostString(*view.comspec) : "null") + ",\n";
  out += "  \"drive_map\": " +
         (view.drive_map ? JsonHostString(*view.drive_map) : "null") + ",\n";
  // The path as the board writes it, hence JsonString; the host path and the drive map below are
  // host text.
  out += "  \"database\": " + JsonString(view.database_path) + ",\n";
  out += "  \"database_host_path\": " +
         (view.database_host_path ? JsonHostString(*view.database_host_path)
                                  : "null") +
         ",\n";
  out += "  \"drives\": " + JsonHostString(view.drives_in_force) + ",\n";
  out += "  \"database_bytes\": " + std::to_string(view.database_bytes) + ",\n";
  out += "  \"records\": " + std::to_string(view.record_count) + ",\n";
  out += "  \"first_area\": " + std::to_string(view.range.first) + ",\n";
  out += "  \"last_area\": " + std::to_string(view.range.last) + ",\n";
  out += "  \"board_flags\": " + FlagsJson(view.board_flags, "  ") + ",\n";
  out += "  \"areas\": [";
  for (size_t i = 0; i < view.areas.size(); ++i) {
    out += i == 0 ? "\n" : ",\n";
    out += AreaJson(view.areas[i]);
  }
  // With no areas the bracket closes right behind the opening one.
  out += view.areas.empty() ? "],\n" : "\n  ],\n";
  // These counts overlap and do not add up to "areas": "to_run_flagged", for one, is a part of
  // "to_run".
  out += "  \"summary\": {\n";
  out += "    \"areas\": " + std::to_string(view.areas.size()) + ",\n";
  out += "    \"to_run\": " + std::to_string(view.ToRunCount()) + ",\n";
  out += "    \"cd_rom\": " + std::to_string(view.CdRomCount()) + ",\n";
  out += "    \"to_run_flagged\": " + std::to_string(view.ToRunFlaggedCount()) + ",\n";
  out += "    \"flagged\": " + std::to_string(view.FlaggedCount()) + ",\n";
  out += "    \"noted\": " + std::to_string(view.NotedCount()) + ",\n";
  out += "    \"past_end\": " + std::to_string(view.PastEndCount()) + ",\n";
  // A number here, notes included, while the key of the same name at the top level holds the list
  // itself.
  out += "    \"board_flags\": " + std::to_string(view.board_flags.size()) + ",\n";
  out += "    \"text\": " + JsonString(view.Summary()) + "\n";
  out += "  }\n}\n";
  return out;
}

}  // namespace kestrano
