// make-farea: writes a board's FAREA.DAT from a text description of its
// areas (see area_description.h for the format).
//
//   make-farea AREAS.TXT FAREA.DAT
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "make-farea/area_description.h"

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
  text << in.rdbuf();

  std::vector<kestrano::AreaDescription> areas;
  try {
    areas = kestrano::ParseAreaDescriptions(text.str());
  } catch (const kestrano::DescriptionError& error) {
    // Every line that is no area, so that one pass mends them all.
    for (const std::string& fault : error.faults)
      std::fprintf(stderr, "make-farea: %s: %s\n", Shown(areas_path).c_str(),
                   fault.c_str());
    return 1;
  }

  std::ofstream out(database_path, std::ios::binary | std::ios::trunc);
  for (const kestrano::AreaDescription& area : areas) {
    kestrano::AreaRecord record = kestrano::EncodeAreaRecord(area);
    out.write(reinterpret_cast<const char*>(record.data()),
              static_cast<std::streamsize>(record.size()));
  }
  out.close();
  if (!out) {
    std::fprintf(stderr, "make-farea: cannot write %s\n",
                 Shown(database_path).c_str());
    return 1;
  }
  return 0;
}

}  // namespace

// On Windows the arguments come as UTF-16 (wmain, linked with -municode),
// so that any folder name can be given.
#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
#else
int main(int argc, char** argv) {
#endif
  if (argc != 3) {
    std::fprintf(stderr, "usage: make-farea AREAS.TXT FAREA.DAT\n");
    return 2;
  }
  return MakeFarea(argv[1], argv[2]);
}
