#include "make-farea/make_farea.h"

// The arguments come as UTF-16 (wmain, linked with -municode), so that any
// folder name can be given.
int wmain(int argc, wchar_t** argv) {
  return kestrano::MakeFareaMain({argv + 1, argv + argc});
}
