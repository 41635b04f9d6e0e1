// Ctrl-C at the terminal during a run: the built program in a
// pseudo-terminal of its own, with ^C typed while it works through its
// areas.  The run stops within one command, leaves the terminal as it found
// it, and ends by SIGINT so that the shell knows it was interrupted.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/board.h"
#include "support/board_files.h"
#include "support/temp_board.h"

extern char** environ;

namespace kestrano {
namespace {

struct PtyRun {
  int status = -1;  // as waitpid gives it
  bool timed_out = false;
  std::string written;  // what the program wrote to the terminal
  struct termios before = {}, after = {};
};

// Runs kestrano in a new 80 by 25 pseudo-terminal, as the terminal's
// foreground job.  Answers every cursor position question (row 24, column
// 1) and calls `watch` with the master side and the program's pid between
// reads, so that the test can type or send signals.  The slave side's settings are taken before the program starts
// and after it has ended.
PtyRun RunInPty(const std::vector<std::string>& args, const std::string& directory,
                const std::map<std::string, std::string>& set,
                const std::function<void(int master, pid_t pid)>& watch,
                int timeout_seconds = 60) {
  std::vector<std::string> env_strings;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string entry = *e;
    std::string name = entry.substr(0, entry.find('='));
    if (set.count(name) == 0 && name != "TERM" && name != "NO_COLOR" && name != "COMSPEC")
      env_strings.push_back(entry);
  }
  env_strings.push_back("TERM=xterm-256color");
  for (const auto& [name, value] : set) env_strings.push_back(name + "=" + value);
  std::vector<char*> envp = NullTerminated(env_strings);
  std::vector<std::string> arg_strings = {KestranoBinary()};
  arg_strings.insert(arg_strings.end(), args.begin(), args.end());
  std::vector<char*> argv = NullTerminated(arg_strings);

  PtyRun run;
  int go[2];
  if (pipe(go) != 0) return run;
  struct winsize size = {};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) return run;
  if (pid == 0) {
    close(go[1]);
    char byte;
    if (read(go[0], &byte, 1) != 1) _exit(126);
    // The program starts with the signals a terminal session gives it, even
    // when the tests run in a background job, which ignores SIGINT and SIGQUIT.
    for (int s : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE}) signal(s, SIG_DFL);
    struct rlimit no_core = {0, 0};  // ^\ would dump core
    setrlimit(RLIMIT_CORE, &no_core);
    if (chdir(directory.c_str()) != 0) _exit(126);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  close(go[0]);
  // The parent keeps the slave open too, so its settings outlive the run.
  int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  tcgetattr(slave, &run.before);
  (void)!write(go[1], "g", 1);
  close(go[1]);

  double deadline = MonotonicSeconds() + timeout_seconds;
  bool ended = false;
  std::string pending;  // output not yet searched for questions
  while (!ended) {
    if (MonotonicSeconds() > deadline) {
      run.timed_out = true;
      kill(pid, SIGKILL);
      waitpid(pid, &run.status, 0);
      break;
    }
    struct pollfd fd = {master, POLLIN, 0};
    if (poll(&fd, 1, 10) > 0 && (fd.revents & POLLIN)) {
      char buffer[65536];
      ssize_t n = read(master, buffer, sizeof buffer);
      if (n > 0) {
        run.written.append(buffer, static_cast<size_t>(n));
        pending.append(buffer, static_cast<size_t>(n));
        for (size_t at; (at = pending.find("\x1b[6n")) != std::string::npos;) {
          pending.erase(0, at + 4);
          (void)!write(master, "\x1b[24;1R", 7);
        }
        if (pending.size() > 3) pending.erase(0, pending.size() - 3);
      }
    }
    watch(master, pid);
    ended = waitpid(pid, &run.status, WNOHANG) == pid;
  }
  // What is left in the master after the end.
  for (;;) {
    struct pollfd fd = {master, POLLIN, 0};
    char buffer[65536];
    if (poll(&fd, 1, 50) <= 0) break;
    ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) break;
    run.written.append(buffer, static_cast<size_t>(n));
  }
  tcgetattr(slave, &run.after);
  close(slave);
  close(master);
  return run;
}

bool SameSettings(const struct termios& a, const struct termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// The parameters of the last control sequence CSI ... `final_byte`, or
// "(none)".
std::string LastSequence(const std::string& written, char final_byte) {
  std::string last = "(none)";
  for (size_t at = written.find("\x1b["); at != std::string::npos;
       at = written.find("\x1b[", at + 2)) {
    size_t end = at + 2;
    while (end < written.size() && written[end] >= 0x30 && written[end] <= 0x3f) ++end;
    if (end < written.size() && written[end] == final_byte) {
      last = written.substr(at + 2, end - at - 2);
    }
  }
  return last;
}

// Checks that the terminal is as the program found it.
void ExpectTerminalRestored(const PtyRun& run) {
  EXPECT_NE(run.written.find("Kestrano Version 1.0"), std::string::npos) << run.written;
  EXPECT_TRUE(SameSettings(run.before, run.after)) << "input mode not restored";
  std::string margins = LastSequence(run.written, 'r');
  EXPECT_TRUE(margins == "(none)" || margins == "" || margins == "1;25")
      << "scroll margins left at " << margins;
  // Of hiding and showing the cursor, the last is showing.
  size_t hidden = run.written.rfind("\x1b[?25l"), shown = run.written.rfind("\x1b[?25h");
  EXPECT_TRUE(hidden == std::string::npos || (shown != std::string::npos && shown > hidden))
      << "the cursor is left hidden";
}

// A COMSPEC that logs each line it gets; a line starting IGNORE has it
// ignore SIGINT, say so in $READY, and take a second.
const char kRecorder[] =
    "#!/bin/sh\n"
    "printf '%s\\n' \"$2\" >> \"$LOG\"\n"
    "case \"$2\" in\n"
    "  IGNORE*) trap '' INT; : > \"$READY\"; sleep 1 ;;\n"
    "esac\n";

class InterruptTest : public ::testing::Test {
 protected:
  InterruptTest() {
    c_ = dir_.MakeDirectory("c");
    board_ = dir_.MakeDirectory("c/BBS");
    dir_.MakeDirectory("c/BBS/AREA");
    recorder_ = dir_.Write("recorder.sh", kRecorder);
    chmod(recorder_.c_str(), 0755);
  }
  void Board(const std::string& first, int areas) {
    dir_.Write("c/BBS/KESTRANO.CFG", ConfigurationText("C:\\BBS", "N", first, "SECOND"));
    std::vector<AreaSpec> specs;
    for (int i = 1; i <= areas; ++i)
      specs.push_back({"Area " + std::to_string(i), "C:\\BBS\\AREA",
                       "L" + std::to_string(i) + ".TXT"});
    dir_.Write("c/BBS/MWORK/FAREA.DAT", MakeDatabase(specs));
  }
  std::map<std::string, std::string> Environment() const {
    return {{"KESTRANO_DRIVES", "C=" + c_},
            {"COMSPEC", recorder_},
            {"LOG", dir_.path() + "/log"},
            {"READY", dir_.path() + "/ready"}};
  }
  size_t LoggedLines() const {
    if (!dir_.Exists("log")) return 0;
    std::string log = dir_.Read("log");
    size_t lines = 0;
    for (char c : log) lines += c == '\n';
    return lines;
  }

  TempDir dir_;
  std::string c_, board_, recorder_;
};

TEST_F(InterruptTest, CtrlCStopsARunOfAThousandAreasWithinOneCommand) {
  Board("FIRST", 1000);
  size_t lines_at_interrupt = 0;
  bool interrupted = false;
  PtyRun run = RunInPty({"ALL"}, board_, Environment(), [&](int master, pid_t) {
    if (interrupted || LoggedLines() < 40) return;
    lines_at_interrupt = LoggedLines();
    interrupted = write(master, "\x03", 1) == 1;
  });
  ASSERT_FALSE(run.timed_out);
  ASSERT_TRUE(interrupted) << "the run ended before it could be interrupted";
  EXPECT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGINT)
      << "status " << run.status;
  // At most the command that was starting when ^C came, and none after.
  EXPECT_LE(LoggedLines(), lines_at_interrupt + 1);
  ExpectTerminalRestored(run);
}

TEST_F(InterruptTest, OtherSignalsThatEndTheRunLeaveTheTerminalAsItWas) {
  // ^\ typed at the terminal reaches the whole job; the others come to the
  // program alone, as from kill or a hangup.
  struct Case {
    const char* name;
    const char* typed;  // nullptr: sent with kill
    int signal_number;
  };
  const Case cases[] = {{"^\\", "\x1c", SIGQUIT},
                        {"SIGTERM", nullptr, SIGTERM},
                        {"SIGHUP", nullptr, SIGHUP}};
  Board("FIRST", 1000);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove((dir_.path() + "/log").c_str());
    size_t lines_at_signal = 0;
    bool sent = false;
    PtyRun run = RunInPty({"ALL"}, board_, Environment(), [&](int master, pid_t pid) {
      if (sent || LoggedLines() < 40) return;
      lines_at_signal = LoggedLines();
      sent = c.typed != nullptr ? write(master, c.typed, 1) == 1 : kill(pid, c.signal_number) == 0;
    });
    ASSERT_FALSE(run.timed_out);
    ASSERT_TRUE(sent);
    EXPECT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == c.signal_number)
        << "status " << run.status;
    EXPECT_LE(LoggedLines(), lines_at_signal + 1);
    ExpectTerminalRestored(run);
  }
}

TEST_F(InterruptTest, CtrlCWhileACommandIgnoresItLetsTheRunGoOn) {
  // The command takes no notice of ^C, and the program, which leaves ^C to
  // the command while one runs, goes on to the end of the run.
  Board("IGNORE", 3);
  bool interrupted = false;
  PtyRun run = RunInPty({"ALL"}, board_, Environment(), [&](int master, pid_t) {
    if (interrupted || !dir_.Exists("ready")) return;
    interrupted = write(master, "\x03", 1) == 1;
  });
  ASSERT_FALSE(run.timed_out);
  ASSERT_TRUE(interrupted);
  EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0)
      << "status " << run.status;
  EXPECT_EQ(dir_.Read("log"),
            "IGNORE L1.TXT\nSECOND L1.TXT\nIGNORE L2.TXT\nSECOND L2.TXT\n"
            "IGNORE L3.TXT\nSECOND L3.TXT\n");
  ExpectTerminalRestored(run);
}

}  // namespace
}  // namespace kestrano
