/* The printing command of the link benchmark (bench/link): it writes one
 * line to standard output and ends.  Linked statically where the system
 * allows, as noop is. */
#include <unistd.h>

int main(void) {
  static const char line[] = "one line from the command\n";
  return write(STDOUT_FILENO, line, sizeof line - 1) == sizeof line - 1 ? 0 : 1;
}
