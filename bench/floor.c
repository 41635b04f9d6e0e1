/* The floor of the benchmark: the least any program can do for the same
 * work as `kestrano ALL`.  Per area: one 512-byte record read, the change
 * into the area's directory, the area's report (the same lines and colours
 * as kestrano's, in one write to standard output), start and wait for the
 * two commands with the list-file name as their argument, and the deletion
 * of FILES.BK$.  It checks nothing beyond what keeps it correct.
 * Redirected, the report has no colours, as kestrano's has none there.
 *
 * When standard output is a terminal (decided once, at start), the report
 * goes into the screen's scrolling window, every row but the last, as
 * kestrano's does: a line end in the window's bottom row scrolls the window
 * alone, and the last row is never scrolled.  Which a line end needs
 * depends on the row the commands left the cursor in, so the floor takes
 * the cursor over before each report: it writes the cursor position
 * question (ESC [ 6 n), reads the answer from the controlling terminal,
 * and only then lays the report out and writes it.  For the answer the
 * terminal is switched to non-canonical input without echo, with a 200 ms
 * timeout in the read itself (VMIN 0, VTIME 2), and switched back at once,
 * so that the commands find it as the user had it; it asks only from the
 * terminal's foreground process group.  A terminal that does not answer is
 * not asked again; the cursor is then taken to stand in the window's bottom
 * row.  The screen size is read once, at start.  As kestrano's console
 * must, the floor hides the cursor while it writes (the question's write
 * hides it) and shows it again for the commands (at the end of the
 * report), and sets the report's colour before its first line end, whose
 * scroll blanks a row in the colour in force: a command may have left the
 * terminal drawing in any other.  Between the two commands it takes the
 * cursor over as well (the question alone, the cursor left shown), so that
 * the second command never starts drawing in the last row: when the first
 * left the cursor there, a line end scrolls the window first.  That is
 * two questions per area.
 *
 * With -1, the floor instead sends the question in the same write as the
 * report, in front of it, and reads the answer afterwards: one write less
 * per area, but the report is written before the row is known, with plain
 * line ends, which scroll the whole screen; it does less than the same
 * work, and shows what waiting for the answer costs.
 *
 * With -n, the floor asks nothing and lays nothing out, on a terminal too:
 * the report goes to standard output as redirected.  That is the least a
 * program can do on a terminal whose commands print nothing, where the
 * cursor is known without a question: the terminal floor.
 *
 *   floor [-1 | -n] DRIVE_DIRECTORY FAREA.DAT COMMAND1 COMMAND2
 *
 * DRIVE_DIRECTORY is the host directory of the areas' drive: an area path
 * "C:\BBS\FILES\A00001" becomes DRIVE_DIRECTORY/BBS/FILES/A00001.  The
 * area's report lines are taken to fit the screen's width. */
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
static int rows = 25;       /* the screen's; the window is rows 1 to rows-1 */
static int one_write = 0;   /* -1 */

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
  struct winsize size;
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row >= 2)
    rows = size.ws_row;
}

/* Sets the terminal's mode with one system call: the kernel's TCSETS, which
 * glibc's tcsetattr wraps between two more (TCGETS, to check the result). */
static void SetMode(int fd, const struct termios* mode) {
  ioctl(fd, TCSETS, mode);
}

static const char kQuestion[] = "\033[?25l\033[6n";  /* cursor hidden too */
enum { kQuestionSize = sizeof kQuestion - 1 };

/* Reads the answer to a cursor position question: the row, or 0 when the
 * terminal did not answer (it is then asked no more). */
static int ReadAnswer(int fd) {
  char answer[64];
  size_t have = 0;
  for (;;) {
    ssize_t got = read(fd, answer + have, sizeof answer - 1 - have);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      terminal = -1;
      return 0;
    }
    have += (size_t)got;
    answer[have] = '\0';
    char* report = strchr(answer, '\033');
    if (report != NULL && strchr(report, 'R') != NULL) return atoi(report + 2);
    if (have == sizeof answer - 1) have = 0;
  }
}

/* Asks where the cursor stands; the row, or 0 when it is not known. */
static int AskRow(void) {
  int fd = terminal;
  if (fd < 0 || tcgetpgrp(fd) != group) return 0;
  SetMode(fd, &answer_mode);
  ssize_t written = write(STDOUT_FILENO, kQuestion, kQuestionSize);
  (void)written;
  int row = ReadAnswer(fd);
  SetMode(fd, &user_mode);
  return row;
}

/* Appends a line end in the scrolling window to `out` for the cursor in
 * `*row`: the next row, or in the window's bottom row (or below it) the
 * window scrolled up and the cursor in column 1 of its bottom row. */
static size_t LineEnd(char* out, int* row) {
  int bottom = rows - 1;
  if (*row < bottom) {
    ++*row;
    memcpy(out, "\r\n", 2);
    return 2;
  }
  *row = bottom;
  return (size_t)sprintf(out, "\033[1;%dr\033[%d;1H\033D\033[r\033[%d;1H", bottom,
                         bottom, bottom);
}

/* Writes the area's report.  Redirected: as it is, without colours.  On a
 * terminal: laid out in the scrolling window for the row the cursor stands
 * in. */
static void Report(const char* list_file, long area, const char* name) {
  char report[1024];
  size_t n = 0;
  if (terminal < 0 || one_write) {
    int fd = terminal;
    int ask = fd >= 0 && tcgetpgrp(fd) == group;
    if (ask) {
      SetMode(fd, &answer_mode);
      memcpy(report, kQuestion, kQuestionSize);
      n = kQuestionSize;
    }
    if (fd >= 0)
      n += (size_t)sprintf(report + n,
                           "\033[0;36;40m\r\nCreating %s for File Area #"
                           "\033[0;96;40m %ld \r\n%s\r\n\033[?25h",
                           list_file, area, name);
    else /* redirected output has no colours */
      n += (size_t)sprintf(report + n,
                           "\r\nCreating %s for File Area # %ld \r\n%s\r\n",
                           list_file, area, name);
    ssize_t written = write(STDOUT_FILENO, report, n);
    (void)written; /* a refused write changes nothing of the work */
    if (ask) {
      ReadAnswer(fd);
      SetMode(fd, &user_mode);
    }
    return;
  }
  int row = AskRow();
  if (row < 1) row = rows - 1;
  memcpy(report, "\033[0;36;40m", 10);
  n = 10;
  if (row >= rows) n += LineEnd(report + n, &row); /* below the window */
  n += LineEnd(report + n, &row);
  n += (size_t)sprintf(report + n,
                       "Creating %s for File Area #\033[0;96;40m %ld ",
                       list_file, area);
  n += LineEnd(report + n, &row);
  n += (size_t)sprintf(report + n, "%s", name);
  n += LineEnd(report + n, &row);
  memcpy(report + n, "\033[?25h", 6);
  n += 6;
  ssize_t written = write(STDOUT_FILENO, report, n);
  (void)written;
}

/* Between the two commands: takes over the cursor the first left, and
 * when it stands in the last row, below the window, writes a line end
 * before the second command draws. */
static void TakeOverBetweenCommands(void) {
  int fd = terminal;
  if (fd < 0 || tcgetpgrp(fd) != group) return;
  SetMode(fd, &answer_mode);
  ssize_t written = write(STDOUT_FILENO, "\033[6n", 4);
  int row = ReadAnswer(fd);
  SetMode(fd, &user_mode);
  if (row >= rows) {
    char out[64];
    size_t n = LineEnd(out, &row);
    written = write(STDOUT_FILENO, out, n);
  }
  (void)written;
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
  int no_question = 0;
  if (argc > 1 && strcmp(argv[1], "-1") == 0) {
    one_write = 1;
    ++argv;
    --argc;
  } else if (argc > 1 && strcmp(argv[1], "-n") == 0) {
    no_question = 1;
    ++argv;
    --argc;
  }
  if (argc != 5) {
    fprintf(stderr, "usage: floor [-1 | -n] DRIVE_DIRECTORY FAREA.DAT COMMAND1 COMMAND2\n");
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
  if (!no_question) OpenTerminal();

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
    Report(list_file, area, name);
    Run(argv[3], list_file);
    TakeOverBetweenCommands();
    Run(argv[4], list_file);
    unlink("FILES.BK$");
  }
  return 0;
}
