/* The floor of the benchmark: the least any program can do for the same
 * work as `kestrano ALL`.  Per area: one 512-byte record read, the change
 * into the area's directory, the area's report (the same lines and colours
 * as kestrano's, in one write to standard output), start and wait for the
 * two commands with the list-file name as their argument, and the deletion
 * of FILES.BK$.  It checks nothing beyond what keeps it correct.
 *
 * When standard output is a terminal (decided once, at start), the floor
 * also takes the cursor over after the commands, as a program must that
 * writes after them: each area's write begins with a cursor position
 * question (ESC [ 6 n; the first one is the question at start), and the
 * answer is read back from the controlling terminal before the commands
 * run.  For the answer the terminal is switched to non-canonical input
 * without echo, with a 200 ms timeout in the read itself (VMIN 0, VTIME 2),
 * and switched back at once, so that the commands find it as the user had
 * it; and it asks only from the terminal's foreground process group.  A
 * terminal that does not answer is not asked again.
 *
 *   floor DRIVE_DIRECTORY FAREA.DAT COMMAND1 COMMAND2
 *
 * DRIVE_DIRECTORY is the host directory of the areas' drive: an area path
 * "C:\BBS\FILES\A00001" becomes DRIVE_DIRECTORY/BBS/FILES/A00001. */
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

extern char** environ;

enum { kRecordSize = 512, kNameAt = 6, kNameSize = 41, kPathAt = 47,
       kListAt = 209, kFieldSize = 81, kCdRomAt = 371 };

/* The controlling terminal, when standard output is a terminal, else -1. */
static int terminal = -1;
static struct termios user_mode, answer_mode;
static pid_t group;

/* Opens the controlling terminal for the cursor questions when standard
 * output is a terminal. */
static void OpenTerminal(void) {
  struct termios mode;
  if (tcgetattr(STDOUT_FILENO, &mode) != 0) return;
  terminal = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (terminal < 0 || tcgetattr(terminal, &user_mode) != 0) {
    terminal = -1;
    return;
  }
  answer_mode = user_mode;
  answer_mode.c_lflag &= ~(tcflag_t)(ICANON | ECHO);
  answer_mode.c_cc[VMIN] = 0;
  answer_mode.c_cc[VTIME] = 2;
  group = getpgrp();
}

/* Sets the terminal's mode with one system call: the kernel's TCSETS, which
 * glibc's tcsetattr wraps between two more (TCGETS, to check the result). */
static void SetMode(int fd, const struct termios* mode) {
  ioctl(fd, TCSETS, mode);
}

/* Writes the area's report, which begins kQuestionSize bytes into the
 * buffer, so that on a terminal the cursor question can go before it in the
 * same write.  The answer is read before the function returns. */
static const char kQuestion[] = "\033[6n";
enum { kQuestionSize = sizeof kQuestion - 1 };

static void Report(char* buffer, size_t length) {
  int fd = terminal;
  int ask = fd >= 0 && tcgetpgrp(fd) == group;
  char* bytes = buffer + kQuestionSize;
  if (ask) {
    SetMode(fd, &answer_mode);
    bytes = buffer;
    memcpy(bytes, kQuestion, kQuestionSize);
    length += kQuestionSize;
  }
  ssize_t written = write(STDOUT_FILENO, bytes, length);
  (void)written; /* a refused write changes nothing of the work */
  if (!ask) return;
  char answer[64];
  for (;;) {
    ssize_t got = read(fd, answer, sizeof answer);
    if (got > 0 && memchr(answer, 'R', (size_t)got) != NULL) break;
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      terminal = -1; /* no answer: ask no more */
      break;
    }
  }
  SetMode(fd, &user_mode);
}

/* Starts a command and waits for it.  vfork and execve are the cheapest
 * correct way for a program that has changed no signal disposition: the
 * child borrows the parent's memory and runs nothing but execve.  (glibc's
 * posix_spawn costs more: its child walks every signal's disposition before
 * the exec, for callers that have handlers installed.) */
static void Run(const char* command, char* list_file) {
  char* argv[] = {(char*)command, list_file, NULL};
  pid_t pid = vfork();
  if (pid == 0) {
    execve(command, argv, environ);
    _exit(127);
  }
  if (pid < 0) return;
  int status;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

int main(int argc, char** argv) {
  if (argc != 5) {
    fprintf(stderr, "usage: floor DRIVE_DIRECTORY FAREA.DAT COMMAND1 COMMAND2\n");
    return 2;
  }
  int fd = open(argv[2], O_RDONLY | O_CLOEXEC);
  struct stat status;
  if (fd < 0 || fstat(fd, &status) != 0) {
    perror(argv[2]);
    return 1;
  }
  long count = status.st_size / kRecordSize;
  if (count > 32767) count = 32767;
  OpenTerminal();

  size_t drive_length = strlen(argv[1]);
  char host[4096];
  memcpy(host, argv[1], drive_length);
  unsigned char record[kRecordSize];
  for (long area = 1; area <= count; ++area) {
    ssize_t got = pread(fd, record, kRecordSize, (area - 1) * kRecordSize);
    if (got < 0) got = 0;
    memset(record + got, 0, kRecordSize - got);
    if (record[kCdRomAt] == 1 && record[kCdRomAt + 1] == 0) continue;

    const char* path = (const char*)record + kPathAt;
    size_t length = strnlen(path, kFieldSize);
    if (length == kFieldSize || length < 2) continue;
    size_t n = drive_length;
    for (size_t i = 2; i < length; ++i) host[n++] = path[i] == '\\' ? '/' : path[i];
    host[n] = '\0';
    if (chdir(host) != 0) continue;

    char* list_file = (char*)record + kListAt;
    const char* name = (const char*)record + kNameAt;
    if (strnlen(list_file, kFieldSize) == kFieldSize ||
        strnlen(name, kNameSize) == kNameSize)
      continue;
    char report[512];
    int report_length = snprintf(report + kQuestionSize,
                                 sizeof report - kQuestionSize,
                                 "\r\n\033[0;36;40mCreating %s for File Area #"
                                 "\033[0;96;40m %ld \r\n%s\r\n",
                                 list_file, area, name);
    Report(report, (size_t)report_length);
    Run(argv[3], list_file);
    Run(argv[4], list_file);
    unlink("FILES.BK$");
  }
  return 0;
}
