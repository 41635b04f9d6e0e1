/* Puts an empty FILES.BK$ back into each area directory of a benchmark
 * board, so that every timed run has real backups to delete.
 *
 *   restock AREAS_DIRECTORY COUNT
 *
 * The areas are AREAS_DIRECTORY/A00001 to A<COUNT>, as make_board.py lays
 * them out. */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: restock AREAS_DIRECTORY COUNT\n");
    return 2;
  }
  long count = strtol(argv[2], NULL, 10);
  char path[4096];
  for (long area = 1; area <= count; ++area) {
    snprintf(path, sizeof path, "%s/A%05ld/FILES.BK$", argv[1], area);
    int fd = open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
      perror(path);
      return 1;
    }
    close(fd);
  }
  return 0;
}
