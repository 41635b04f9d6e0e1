// Ctrl-C at the terminal during a run: the built program in a
// pseudo-terminal of its own, with ^C typed while it works through its
// areas.  The run stops within one command, leaves the terminal as it found
// it, and ends by SIGINT so that the shell knows it was interrupted.
//
// Signals and the commands' processes: a signal the program passes on
// reaches every process of the command and nothing else, and job control
// from a real interactive shell (Ctrl-Z, fg, a command reading the
// terminal) reaches the command through the program.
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
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/board.h"
#include "support/board_files.h"
#include "support/pty_run.h"
#include "support/temp_board.h"
#include "support/vterm_screen.h"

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

// --- The processes of a command ---------------------------------------

// A `sleep` argument no other test and no other run uses.
std::string UniqueSleep(int index) {
  return "37." + std::to_string(getpid()) + std::to_string(index);
}

// What a file of /proc holds: empty once the process is gone, even while
// it is read.
std::string ReadProcFile(const std::string& path) {
  std::string bytes;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return bytes;
  char buffer[4096];
  ssize_t got;
  while ((got = read(fd, buffer, sizeof buffer)) > 0)
    bytes.append(buffer, static_cast<size_t>(got));
  close(fd);
  return got < 0 ? std::string() : bytes;
}

// The live processes whose command line is exactly `words`.
std::vector<pid_t> ProcessesRunning(const std::vector<std::string>& words) {
  std::string wanted;
  for (const std::string& word : words) wanted += word + '\0';
  std::vector<pid_t> found;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    if (ReadProcFile("/proc/" + name + "/cmdline") == wanted)
      found.push_back(static_cast<pid_t>(std::stol(name)));
  }
  return found;
}

// The state letter and the parent of a process, from /proc (state 0: gone).
struct ProcessState {
  char state = 0;
  pid_t parent = 0;
};
ProcessState StateOf(pid_t pid) {
  std::string stat = ReadProcFile("/proc/" + std::to_string(pid) + "/stat");
  size_t end = stat.rfind(')');
  ProcessState result;
  if (end == std::string::npos || end + 4 >= stat.size()) return result;
  result.state = stat[end + 2];
  result.parent = static_cast<pid_t>(std::atol(stat.c_str() + end + 4));
  return result;
}

// Whether every process running `words` is gone within `seconds` (a zombie
// is gone).  Any left are killed, so that no test leaves one behind.
bool AllGoneWithin(const std::vector<std::string>& words, double seconds) {
  double deadline = MonotonicSeconds() + seconds;
  for (;;) {
    std::vector<pid_t> alive;
    for (pid_t pid : ProcessesRunning(words))
      if (StateOf(pid).state != 'Z') alive.push_back(pid);
    if (alive.empty()) return true;
    if (MonotonicSeconds() > deadline) {
      for (pid_t pid : alive) kill(pid, SIGKILL);
      return false;
    }
    struct timespec pause = {0, 20 * 1000 * 1000};
    nanosleep(&pause, nullptr);
  }
}

// From a process of its own, sends `signal_number` to the grandparent of
// the first process that runs `words` (the program, whose command's shell
// runs it), once there is one.  Returns that process, which ends with 0
// once it has sent the signal.
pid_t SignalGrandparentOf(const std::vector<std::string>& words, int signal_number) {
  pid_t watcher = fork();
  if (watcher != 0) return watcher;
  // This copy of the test program does this and nothing else.
  try {
    double deadline = MonotonicSeconds() + 20;
    while (MonotonicSeconds() < deadline) {
      std::vector<pid_t> running = ProcessesRunning(words);
      if (!running.empty()) {
        pid_t shell = StateOf(running.front()).parent;
        pid_t program = StateOf(shell).parent;
        _exit(program > 1 && kill(program, signal_number) == 0 ? 0 : 2);
      }
      struct timespec pause = {0, 10 * 1000 * 1000};
      nanosleep(&pause, nullptr);
    }
  } catch (...) {
  }
  _exit(1);
}

// An interactive shell in a pseudo-terminal whose other side is a terminal
// emulator (which answers the program's cursor questions), typed at as a
// user would.
class ShellInPty {
 public:
  ShellInPty(const std::vector<std::string>& shell, const std::string& directory,
             const std::map<std::string, std::string>& set)
      : screen_(25, 80) {
    std::map<std::string, std::string> entries = set;
    entries["TERM"] = "xterm-256color";
    entries["PS1"] = "$ ";
    entries["HISTFILE"] = "/dev/null";
    std::vector<std::string> env_strings =
        ChildEnvironment(entries, {"NO_COLOR", "COMSPEC", "ENV"});
    std::vector<char*> envp = NullTerminated(env_strings);
    std::vector<std::string> arg_strings = shell;
    std::vector<char*> argv = NullTerminated(arg_strings);
    struct winsize size = {};
    size.ws_row = 25;
    size.ws_col = 80;
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      for (int s : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE, SIGTSTP, SIGTTIN, SIGTTOU})
        signal(s, SIG_DFL);
      struct rlimit no_core = {0, 0};
      setrlimit(RLIMIT_CORE, &no_core);
      if (chdir(directory.c_str()) != 0) _exit(126);
      execve(argv[0], argv.data(), envp.data());
      _exit(127);
    }
  }
  ~ShellInPty() {
    if (master_ >= 0) close(master_);
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  ShellInPty(const ShellInPty&) = delete;
  ShellInPty& operator=(const ShellInPty&) = delete;

  void Type(const std::string& keys) { (void)!write(master_, keys.data(), keys.size()); }

  // Reads until `wanted` comes, after what an earlier call found; whether
  // it came within `seconds`.
  bool WaitFor(const std::string& wanted, double seconds = 10) {
    double deadline = MonotonicSeconds() + seconds;
    for (;;) {
      size_t at = output_.find(wanted, searched_);
      if (at != std::string::npos) {
        searched_ = at + wanted.size();
        return true;
      }
      int wait_ms = static_cast<int>((deadline - MonotonicSeconds()) * 1000);
      if (wait_ms <= 0 || !ReadFor(wait_ms)) return false;
    }
  }

  // Reads what comes within `ms` milliseconds, if anything, answering the
  // terminal's questions; false once the terminal is closed.
  bool ReadFor(int ms) {
    struct pollfd ready = {master_, POLLIN, 0};
    if (poll(&ready, 1, ms) <= 0) return true;
    char buffer[4096];
    ssize_t got = read(master_, buffer, sizeof buffer);
    if (got <= 0) return false;
    std::string_view bytes(buffer, static_cast<size_t>(got));
    output_.append(bytes);
    screen_.Feed(bytes);
    std::string replies = screen_.TakeReplies();
    if (!replies.empty()) (void)!write(master_, replies.data(), replies.size());
    return true;
  }

  // The terminal goes away, as when a modem or an ssh link drops.
  void HangUp() {
    close(master_);
    master_ = -1;
  }

  const std::string& output() const { return output_; }

 private:
  VtermScreen screen_;
  int master_ = -1;
  pid_t pid_ = -1;
  std::string output_;
  size_t searched_ = 0;
};

// A command that tells who it and the program are, and whether it leads a
// process group of its own that holds the terminal's foreground, then reads
// two lines from the terminal, saying what it got.
const char kReadingScript[] =
    "echo $PPID $$ > PIDS\n"
    "read -r pid name state parent group session terminal foreground rest < /proc/$$/stat\n"
    "[ \"$group\" = $$ ] && [ \"$foreground\" = $$ ] && echo 'holds the terminal'\n"
    "echo ready\n"
    "read x; echo \"got:$x\"; echo again; read y; echo \"got:$y\"\n";

std::vector<std::string> InteractiveBash() {
  return {FindProgram("bash"), "--norc", "--noprofile", "-i"};
}

class CommandProcessTest : public InterruptTest {
 protected:
  // One area, the first command `first`, the second one writing SECOND.
  void OneArea(const std::string& first) {
    dir_.Write("c/BBS/KESTRANO.CFG",
               ConfigurationText("C:\\BBS", "N", first, "echo second > SECOND"));
    dir_.Write("c/BBS/MWORK/FAREA.DAT", MakeDatabase({{"Area 1", "C:\\BBS\\AREA", "L1.TXT"}}));
  }
  // One area whose first command runs kReadingScript.
  void ReadingArea() {
    dir_.Write("c/BBS/AREA/READ.SH", kReadingScript);
    OneArea("sh READ.SH");
  }
  // The program's own interpreter, which runs such lines through /bin/sh.
  std::map<std::string, std::string> OwnInterpreter() const {
    return {{"KESTRANO_DRIVES", "C=" + c_}};
  }
  // The program and the command, as the command wrote them to PIDS.
  std::pair<pid_t, pid_t> ProgramAndCommand() const {
    std::string pids = dir_.Exists("c/BBS/AREA/PIDS") ? dir_.Read("c/BBS/AREA/PIDS") : "0 0";
    return {static_cast<pid_t>(std::atol(pids.c_str())),
            static_cast<pid_t>(std::atol(pids.c_str() + pids.find(' ')))};
  }
};

TEST_F(CommandProcessTest, ASignalPassedOnEndsEveryProcessOfTheCommand) {
  // The program run from a real shell, in the foreground of its terminal,
  // the command's shell waiting for a `sleep`: the signal ends both, and
  // the program by the same signal; the shell has the terminal back.  An
  // exit status of 128 + n alone would not tell that: the shell shows how
  // its job ended, and after one ended by SIGINT it abandons the rest of
  // the line, as after a ^C of its own.
  if (FindProgram("bash").empty()) GTEST_SKIP() << "no bash";
  struct Case {
    const char* name;
    const char* typed;  // nullptr: sent to the program with kill
    int signal_number;
    const char* shown;  // what the shell says of the job; nullptr: nothing
  };
  const Case cases[] = {{"SIGTERM", nullptr, SIGTERM, "Terminated"},
                        {"SIGHUP", nullptr, SIGHUP, "Hangup"},
                        {"^C", "\x03", SIGINT, nullptr},
                        {"^\\", "\x1c", SIGQUIT, "Quit"}};
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove((dir_.path() + "/c/BBS/AREA/PIDS").c_str());
    std::vector<std::string> sleep = {"sleep", UniqueSleep(++index)};
    OneArea("echo $PPID $$ > PIDS; sleep " + sleep[1] + "; true");
    std::map<std::string, std::string> set = OwnInterpreter();
    set["K"] = KestranoBinary();
    set["LC_ALL"] = "C";  // the shell's reports in English
    ShellInPty shell(InteractiveBash(), board_, set);
    ASSERT_TRUE(shell.WaitFor("$ ")) << shell.output();
    shell.Type("\"$K\" 1; echo \"went on $?\"\n");
    double deadline = MonotonicSeconds() + 10;
    while (ProcessesRunning(sleep).empty() && MonotonicSeconds() < deadline)
      shell.ReadFor(10);
    pid_t program = ProgramAndCommand().first;
    ASSERT_GT(program, 1);
    if (c.typed != nullptr)
      shell.Type(c.typed);
    else
      ASSERT_EQ(kill(program, c.signal_number), 0);
    std::string status = std::to_string(128 + c.signal_number);
    if (c.shown != nullptr) {
      EXPECT_TRUE(shell.WaitFor(std::string(c.shown) + "\r\n")) << shell.output();
      EXPECT_TRUE(shell.WaitFor("went on " + status + "\r\n")) << shell.output();
      ASSERT_TRUE(shell.WaitFor("$ ")) << shell.output();
    } else {
      ASSERT_TRUE(shell.WaitFor("$ ")) << shell.output();
      shell.Type("echo \"status $?\"\n");
      EXPECT_TRUE(shell.WaitFor("status " + status + "\r\n")) << shell.output();
      EXPECT_EQ(shell.output().find("went on " + status), std::string::npos) << shell.output();
    }
    EXPECT_TRUE(AllGoneWithin(sleep, 3)) << "the command's sleep outlived the run";
    EXPECT_FALSE(dir_.Exists("c/BBS/AREA/SECOND"));
  }
}

TEST_F(CommandProcessTest, AScriptThatRunsTheProgramWithoutATerminalIsNotSignalled) {
  // The script and the program share a process group; the signal sent to
  // the program ends it and its command's every process, and the script
  // goes on and learns how the program ended.
  int index = 10;
  for (int signal_number : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal_number));
    std::vector<std::string> sleep = {"sleep", UniqueSleep(++index)};
    // Its output elsewhere, so that a sleep left behind keeps no pipe open.
    OneArea("sleep " + sleep[1] + " >/dev/null 2>&1; true");
    pid_t watcher = SignalGrandparentOf(sleep, signal_number);
    RunOptions options;
    options.working_directory = board_;
    options.set = OwnInterpreter();
    options.unset = {"COMSPEC"};
    RunResult result = RunProgram(
        "/bin/sh", {"-c", "\"$0\" 1 >/dev/null; echo \"after $?\"", KestranoBinary()}, options);
    int watcher_status = -1;
    waitpid(watcher, &watcher_status, 0);
    ASSERT_TRUE(WIFEXITED(watcher_status) && WEXITSTATUS(watcher_status) == 0)
        << "the signal was not sent";
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "after " + std::to_string(128 + signal_number) + "\n");
    EXPECT_TRUE(AllGoneWithin(sleep, 3)) << "the command's sleep outlived the run";
  }
}

TEST_F(CommandProcessTest, JobControlFromAShellReachesTheCommand) {
  // A real interactive shell: the command reads the terminal; Ctrl-Z while
  // it reads stops the whole job, the program and its command alike, as
  // the shell reports; fg lets the command read on and the run finish.
  if (FindProgram("bash").empty()) GTEST_SKIP() << "no bash";
  ReadingArea();
  struct Case {
    const char* name;
    std::string line;
  };
  const Case cases[] = {
      {"the program", "\"$K\" 1\n"},
      {"a script that runs it", "sh -c '\"$K\" 1'\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove((dir_.path() + "/c/BBS/AREA/PIDS").c_str());
    std::remove((dir_.path() + "/c/BBS/AREA/SECOND").c_str());
    std::map<std::string, std::string> set = OwnInterpreter();
    set["K"] = KestranoBinary();
    ShellInPty shell(InteractiveBash(), board_, set);
    ASSERT_TRUE(shell.WaitFor("$ ")) << shell.output();
    shell.Type(c.line);
    ASSERT_TRUE(shell.WaitFor("holds the terminal") && shell.WaitFor("ready")) << shell.output();
    shell.Type("abc\n");
    ASSERT_TRUE(shell.WaitFor("got:abc")) << shell.output();
    ASSERT_TRUE(shell.WaitFor("again")) << shell.output();
    shell.Type("\x1a");
    ASSERT_TRUE(shell.WaitFor("Stopped")) << shell.output();
    auto [program, command] = ProgramAndCommand();
    EXPECT_EQ(StateOf(program).state, 'T') << "the program was not stopped";
    EXPECT_EQ(StateOf(command).state, 'T') << "the command was not stopped";
    shell.Type("fg\n");
    // fg names the job it brings back.
    ASSERT_TRUE(shell.WaitFor("fg\r\n") && shell.WaitFor("\r\n")) << shell.output();
    shell.Type("def\n");
    EXPECT_TRUE(shell.WaitFor("got:def")) << shell.output();
    ASSERT_TRUE(shell.WaitFor("$ ")) << shell.output();
    shell.Type("echo \"status $?\"\n");
    EXPECT_TRUE(shell.WaitFor("status 0\r\n")) << shell.output();
    EXPECT_TRUE(dir_.Exists("c/BBS/AREA/SECOND"));
  }
}

TEST_F(CommandProcessTest, ACommandOfAProgramStartedInTheBackgroundReadsOnceInTheForeground) {
  // Reading the terminal from the background stops the job, as the shell
  // reports; brought into the foreground, the command gets what is typed.
  if (FindProgram("bash").empty()) GTEST_SKIP() << "no bash";
  ReadingArea();
  std::map<std::string, std::string> set = OwnInterpreter();
  set["K"] = KestranoBinary();
  ShellInPty shell(InteractiveBash(), board_, set);
  ASSERT_TRUE(shell.WaitFor("$ ")) << shell.output();
  shell.Type("set -b; \"$K\" 1 &\n");
  ASSERT_TRUE(shell.WaitFor("ready")) << shell.output();
  // A program in the background hands the terminal to no command.
  EXPECT_EQ(shell.output().find("holds the terminal"), std::string::npos);
  ASSERT_TRUE(shell.WaitFor("Stopped")) << shell.output();
  shell.Type("fg\n");
  ASSERT_TRUE(shell.WaitFor("fg\r\n") && shell.WaitFor("\r\n")) << shell.output();
  shell.Type("abc\n");
  ASSERT_TRUE(shell.WaitFor("got:abc")) << shell.output();
  shell.Type("def\n");
  ASSERT_TRUE(shell.WaitFor("got:def")) << shell.output();
  ASSERT_TRUE(shell.WaitFor("$ ")) << shell.output();
  shell.Type("echo \"status $?\"\n");
  EXPECT_TRUE(shell.WaitFor("status 0\r\n")) << shell.output();
  EXPECT_TRUE(dir_.Exists("c/BBS/AREA/SECOND"));
}

TEST_F(CommandProcessTest, AScriptGoesOnWithTheTerminalAfterTheProgramEndsByASignal) {
  // A script run from a real shell runs the program, which is sent a
  // signal while its command reads the terminal: the script learns how the
  // program ended and reads the terminal itself, which is its own again.
  if (FindProgram("bash").empty()) GTEST_SKIP() << "no bash";
  ReadingArea();
  for (int signal_number : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal_number));
    std::remove((dir_.path() + "/c/BBS/AREA/PIDS").c_str());
    std::map<std::string, std::string> set = OwnInterpreter();
    set["K"] = KestranoBinary();
    ShellInPty shell(InteractiveBash(), board_, set);
    ASSERT_TRUE(shell.WaitFor("$ ")) << shell.output();
    shell.Type("sh -c '\"$K\" 1; echo \"after $?\"; read line; echo \"line:$line\"'\n");
    ASSERT_TRUE(shell.WaitFor("holds the terminal") && shell.WaitFor("ready")) << shell.output();
    auto [program, command] = ProgramAndCommand();
    ASSERT_GT(program, 1);
    ASSERT_EQ(kill(program, signal_number), 0);
    ASSERT_TRUE(shell.WaitFor("after " + std::to_string(128 + signal_number)))
        << shell.output();
    shell.Type("xyz\n");
    EXPECT_TRUE(shell.WaitFor("line:xyz")) << shell.output();
    EXPECT_EQ(StateOf(command).state, 0) << "the command outlived the run";
  }
}

TEST_F(CommandProcessTest, AHangupWhileTheCommandHoldsTheTerminalEndsTheRun) {
  // A shell that passes no hangup on to its jobs: the terminal's hangup
  // reaches its foreground, the command, alone.  The run ends there, as it
  // would have had the program itself had the hangup: no second command.
  OneArea("echo $PPID $$ > PIDS; sleep " + UniqueSleep(30) + "; true");
  ShellInPty shell({"/bin/sh", "-i"}, board_, OwnInterpreter());
  ASSERT_TRUE(shell.WaitFor("$ ")) << shell.output();
  shell.Type(KestranoBinary() + " 1\n");
  double deadline = MonotonicSeconds() + 10;
  while (!dir_.Exists("c/BBS/AREA/PIDS") && MonotonicSeconds() < deadline) shell.ReadFor(20);
  auto [program, command] = ProgramAndCommand();
  ASSERT_GT(program, 1);
  shell.HangUp();
  deadline = MonotonicSeconds() + 5;
  while (StateOf(program).state != 0 && StateOf(program).state != 'Z' &&
         MonotonicSeconds() < deadline) {
    struct timespec pause = {0, 20 * 1000 * 1000};
    nanosleep(&pause, nullptr);
  }
  char state = StateOf(program).state;
  if (state != 0 && state != 'Z') kill(program, SIGKILL);
  EXPECT_TRUE(state == 0 || state == 'Z') << "the program goes on after the hangup";
  EXPECT_FALSE(dir_.Exists("c/BBS/AREA/SECOND")) << "the run went on after the hangup";
  EXPECT_TRUE(AllGoneWithin({"sleep", UniqueSleep(30)}, 3));
}

}  // namespace
}  // namespace kestrano
