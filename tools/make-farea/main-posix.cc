/*
 * Passes the arguments after the program name to MakeFareaMain.
 */
#include "make-farea/make_farea.h"

int main(int argc, char** argv) {
  return kestrano::MakeFareaMain({argv + 1, argv + argc});
}
