// make-farea: writes a board's FAREA.DAT from a text description of its
// areas (see area_description.h for the format).
//
//   make-farea AREAS.TXT FAREA.DAT
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "make-farea/area_description.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make-farea AREAS.TXT FAREA.DAT\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "make-farea: cannot read %s\n", argv[1]);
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
      std::fprintf(stderr, "make-farea: %s: %s\n", argv[1], fault.c_str());
    return 1;
  }

  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  for (const kestrano::AreaDescription& area : areas) {
    kestrano::AreaRecord record = kestrano::EncodeAreaRecord(area);
    out.write(reinterpret_cast<const char*>(record.data()),
              static_cast<std::streamsize>(record.size()));
  }
  out.close();
  if (!out) {
    std::fprintf(stderr, "make-farea: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
