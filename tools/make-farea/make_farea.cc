/*
 * Reads the whole description, parses it, and writes one record per area in the order of the
 * lines. Messages go to stderr, and the exit status tells wrong arguments (2) from a failed run
 * (1).
 */
#include "make-farea/make_farea.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "make-farea/area_description.h"

namespace kestrano {
namespace {

// A path for a message, in UTF-8.
std::string Shown(const std::filesystem::path& path) {
  std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

int MakeFarea(const std::filesystem::path& areas_path,
              const std::filesystem::path& database_path) {
  std::ifstream in(areas_path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "make-farea: cannot read %s\n", Shown(areas_path).c_str());
    return 1;
  }
  std::ostringstream text;
  // An empty file adds nothing and sets only the failbit of `text`; str() is then empty, which
  // gives no areas and an empty database.
  text << in.rdbuf();

  std::vector<AreaDescription> areas;
  try {
    areas = ParseAreaDescriptions(text.str());
  } catch (const DescriptionError& error) {
    // Every line that is no area, so that one pass mends them all.
    for (const std::string& fault : error.faults)
      std::fprintf(stderr, "make-farea: %s: %s\n", Shown(areas_path).c_str(),
                   fault.c_str());
    return 1;
  }

  // Opened only after the parse has succeeded, since trunc empties an existing database at once.
  std::ofstream out(database_path, std::ios::binary | std::ios::trunc);
  for (const AreaDescription& area : areas) {
    AreaRecord record = EncodeAreaRecord(area);
    out.write(reinterpret_cast<const char*>(record.data()),
              static_cast<std::streamsize>(record.size()));
  }
  // Closed before the check, so that a failure to write out the last buffered bytes is seen too.
  out.close();
  if (!out) {
    std::fprintf(stderr, "make-farea: cannot write %s\n",
                 Shown(database_path).c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int MakeFareaMain(const std::vector<std::filesystem::path>& arguments) {
  if (arguments.size() != 2) {
    std::fprintf(stderr, "usage: make-farea AREAS.TXT FAREA.DAT\n");
    return 2;
  }
  return MakeFarea(arguments[0], arguments[1]);
}

}  // namespace kestrano
