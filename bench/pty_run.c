/* Runs a command on a new pseudo-terminal, as a terminal window would: the
 * terminal is the command's controlling terminal and its standard input,
 * output and error; everything the command writes is read at once and
 * thrown away (the screen is not drawn); and a cursor position question
 * (ESC [ 6 n) is answered at once with where the cursor stands, so that a
 * program which asks never waits for an answer that does not come.
 *
 *   pty_run [-s ROWSxCOLUMNS] [-d MS] [-c COUNT_FILE] [-o OUTPUT_FILE]
 *           COMMAND ARG...
 *
 * -s  the window size (default 25x80).
 * -d  each answer reaches the command MS milliseconds after its question,
 *     as over a link with that round trip (ssh across a network); the
 *     output keeps being read meanwhile.
 * -c  write "questions N" and "bytes N" to COUNT_FILE at the end.
 * -o  keep a copy of the output in OUTPUT_FILE.
 *
 * The cursor is followed through printable bytes, CR, LF, BS, TAB, the
 * automatic wrap at the right edge (deferred, as xterm does), scrolling at
 * the bottom and the CSI cursor moves (CUP, HVP, CUU, CUD, CUF, CUB, CHA,
 * VPA).  Ends with the command's exit status (128 + n after signal n). */
#define _XOPEN_SOURCE 700
#define _DEFAULT_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

enum State { kText, kEscape, kCsi, kOsc, kOscEscape };

struct Terminal {
  int rows, columns;
  int row, column;     /* 1-based */
  int wrap_pending;    /* a byte was written in the last column */
  enum State state;
  char params[64];
  size_t params_length;
  long questions;
  long long bytes;
  int master;
  long delay_ms;  /* -d */
  /* Answers on their way, each with the time it is due. */
  struct Answer {
    long long due_ms;
    char text[32];
    int length;
  } waiting[64];
  int waiting_count;
};

static long long NowMs(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (long long)now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

static int Clamp(int value, int low, int high) {
  return value < low ? low : value > high ? high : value;
}

/* The first and second numeric parameter of a CSI sequence, 0 when absent. */
static void Params(const struct Terminal* t, int* first, int* second) {
  *first = *second = 0;
  int* target = first;
  for (size_t i = 0; i < t->params_length; ++i) {
    char c = t->params[i];
    if (c >= '0' && c <= '9') {
      *target = *target * 10 + (c - '0');
      if (*target > 10000) *target = 10000;
    } else if (c == ';') {
      if (target == second) break;
      target = second;
    }
  }
}

static void WriteAll(int fd, const char* bytes, size_t size) {
  while (size > 0) {
    ssize_t written = write(fd, bytes, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return;
    }
    bytes += written;
    size -= (size_t)written;
  }
}

static void LineFeed(struct Terminal* t) {
  if (t->row < t->rows) ++t->row; /* else the screen scrolls */
}

static void Csi(struct Terminal* t, char final) {
  int a, b;
  Params(t, &a, &b);
  int private_mode = t->params_length > 0 && t->params[0] == '?';
  t->wrap_pending = 0;
  switch (final) {
    case 'n':
      if (!private_mode && a == 6) {
        char answer[32];
        int length = snprintf(answer, sizeof answer, "\033[%d;%dR", t->row,
                              t->column);
        ++t->questions;
        if (t->delay_ms <= 0 || t->waiting_count == 64) {
          WriteAll(t->master, answer, (size_t)length);
        } else {
          struct Answer* on_its_way = &t->waiting[t->waiting_count++];
          on_its_way->due_ms = NowMs() + t->delay_ms;
          memcpy(on_its_way->text, answer, (size_t)length);
          on_its_way->length = length;
        }
      }
      break;
    case 'H':
    case 'f':
      t->row = Clamp(a ? a : 1, 1, t->rows);
      t->column = Clamp(b ? b : 1, 1, t->columns);
      break;
    case 'A': t->row = Clamp(t->row - (a ? a : 1), 1, t->rows); break;
    case 'B': t->row = Clamp(t->row + (a ? a : 1), 1, t->rows); break;
    case 'C': t->column = Clamp(t->column + (a ? a : 1), 1, t->columns); break;
    case 'D': t->column = Clamp(t->column - (a ? a : 1), 1, t->columns); break;
    case 'G': t->column = Clamp(a ? a : 1, 1, t->columns); break;
    case 'd': t->row = Clamp(a ? a : 1, 1, t->rows); break;
    default: break; /* colours, erasing, modes: the cursor stays */
  }
}

static void Feed(struct Terminal* t, const unsigned char* bytes, size_t size) {
  t->bytes += (long long)size;
  for (size_t i = 0; i < size; ++i) {
    unsigned char c = bytes[i];
    switch (t->state) {
      case kText:
        if (c == 0x1b) {
          t->state = kEscape;
        } else if (c == '\r') {
          t->column = 1;
          t->wrap_pending = 0;
        } else if (c == '\n' || c == '\v' || c == '\f') {
          LineFeed(t);
          t->wrap_pending = 0;
        } else if (c == '\b') {
          if (t->column > 1) --t->column;
          t->wrap_pending = 0;
        } else if (c == '\t') {
          t->column = Clamp((t->column - 1) / 8 * 8 + 9, 1, t->columns);
        } else if (c >= 0x20 && c != 0x7f && (c < 0x80 || c >= 0xc0)) {
          /* one cell per character; UTF-8 continuation bytes take none */
          if (t->wrap_pending) {
            t->column = 1;
            LineFeed(t);
            t->wrap_pending = 0;
          }
          if (t->column < t->columns)
            ++t->column;
          else
            t->wrap_pending = 1;
        }
        break;
      case kEscape:
        if (c == '[') {
          t->state = kCsi;
          t->params_length = 0;
        } else if (c == ']') {
          t->state = kOsc;
        } else {
          if (c == 'c') { /* full reset */
            t->row = t->column = 1;
            t->wrap_pending = 0;
          }
          t->state = kText;
        }
        break;
      case kCsi:
        if (c >= 0x40 && c <= 0x7e) {
          Csi(t, (char)c);
          t->state = kText;
        } else if (t->params_length < sizeof t->params) {
          t->params[t->params_length++] = (char)c;
        }
        break;
      case kOsc:
        if (c == 0x07) t->state = kText;
        else if (c == 0x1b) t->state = kOscEscape;
        break;
      case kOscEscape:
        t->state = c == '\\' ? kText : kOsc;
        break;
    }
  }
}

int main(int argc, char** argv) {
  struct Terminal t;
  memset(&t, 0, sizeof t);
  t.rows = 25;
  t.columns = 80;
  const char* count_file = NULL;
  const char* output_file = NULL;
  int option;
  while ((option = getopt(argc, argv, "+s:d:c:o:")) != -1) {
    switch (option) {
      case 's':
        if (sscanf(optarg, "%dx%d", &t.rows, &t.columns) != 2 || t.rows < 1 ||
            t.columns < 1) {
          fprintf(stderr, "pty_run: bad size %s\n", optarg);
          return 2;
        }
        break;
      case 'd': t.delay_ms = atol(optarg); break;
      case 'c': count_file = optarg; break;
      case 'o': output_file = optarg; break;
      default:
        fprintf(stderr,
                "usage: pty_run [-s ROWSxCOLUMNS] [-d MS] [-c COUNT_FILE] "
                "[-o OUTPUT_FILE] COMMAND ARG...\n");
        return 2;
    }
  }
  if (optind >= argc) {
    fprintf(stderr, "pty_run: no command\n");
    return 2;
  }
  t.row = t.rows; /* a terminal in use has its prompt at the bottom */
  t.column = 1;

  int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
    perror("pty_run: posix_openpt");
    return 1;
  }
  fcntl(master, F_SETFD, FD_CLOEXEC);
  t.master = master;
  const char* slave_name = ptsname(master);
  struct winsize size = {0};
  size.ws_row = (unsigned short)t.rows;
  size.ws_col = (unsigned short)t.columns;
  ioctl(master, TIOCSWINSZ, &size);

  FILE* output = NULL;
  if (output_file != NULL && (output = fopen(output_file, "wb")) == NULL) {
    perror(output_file);
    return 1;
  }

  /* Opened here, before the command starts, so that the terminal's other
     side is never without a holder until the command and its children have
     all closed it. */
  int slave = open(slave_name, O_RDWR | O_NOCTTY);
  if (slave < 0) {
    perror(slave_name);
    return 1;
  }

  pid_t child = fork();
  if (child < 0) {
    perror("pty_run: fork");
    return 1;
  }
  if (child == 0) {
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    dup2(slave, 0);
    dup2(slave, 1);
    dup2(slave, 2);
    if (slave > 2) close(slave);
    execvp(argv[optind], argv + optind);
    fprintf(stderr, "pty_run: %s: %s\n", argv[optind], strerror(errno));
    _exit(127);
  }

  close(slave);

  /* Read until every holder of the terminal's other side has closed it. */
  unsigned char buffer[65536];
  for (;;) {
    /* The answers that are due go first; until the next is due, the
       output is waited for no longer. */
    if (t.waiting_count > 0) {
      long long now = NowMs();
      int sent = 0;
      while (sent < t.waiting_count && t.waiting[sent].due_ms <= now) {
        WriteAll(master, t.waiting[sent].text, (size_t)t.waiting[sent].length);
        ++sent;
      }
      memmove(t.waiting, t.waiting + sent,
              (size_t)(t.waiting_count - sent) * sizeof t.waiting[0]);
      t.waiting_count -= sent;
      if (t.waiting_count > 0) {
        struct pollfd output = {master, POLLIN, 0};
        int ready = poll(&output, 1, (int)(t.waiting[0].due_ms - now));
        if (ready == 0 || (ready < 0 && errno == EINTR)) continue;
      }
    }
    ssize_t got = read(master, buffer, sizeof buffer);
    if (got > 0) {
      Feed(&t, buffer, (size_t)got);
      if (output != NULL) fwrite(buffer, 1, (size_t)got, output);
    } else if (got < 0 && errno == EINTR) {
      continue;
    } else {
      break; /* EIO: the other side is closed */
    }
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (output != NULL) fclose(output);
  if (count_file != NULL) {
    FILE* counts = fopen(count_file, "w");
    if (counts != NULL) {
      fprintf(counts, "questions %ld\nbytes %lld\n", t.questions, t.bytes);
      fclose(counts);
    }
  }
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}
