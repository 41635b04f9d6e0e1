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
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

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
#include "support/drive_board.h"
#include "support/pty_run.h"
#include "support/pty_session.h"
#include "support/temp_board.h"
#include "support/vterm_screen.h"

namespace kestrano {
namespace {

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
void ExpectTerminalRestored(const PtyRunResult& run) {
  EXPECT_NE(run.written.find("Kestrano Version 1.0"), std::string::npos) << run.written;
  EXPECT_TRUE(run.settings_kept) << "input mode not restored";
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

// The area directory C:\BBS\AREA, and the recorder as COMSPEC.
class InterruptTest : public DriveBoardTest {
 protected:
  InterruptTest() {
    dir_.MakeDirectory("c/BBS/AREA");
    recorder_ = dir_.WriteProgram("recorder.sh", kRecorder);
  }
  void Board(const std::string& first, int areas) {
    Configure("N", first, "SECOND");
    std::vector<AreaSpec> specs;
    for (int i = 1; i <= areas; ++i)
      specs.push_back({"Area " + std::to_string(i), "C:\\BBS\\AREA",
                       "L" + std::to_string(i) + ".TXT"});
    Areas(specs);
  }
  std::map<std::string, std::string> Environment() const {
    return {{"KESTRANO_DRIVES", "C=" + c_},
            {"COMSPEC", recorder_},
            {"LOG", dir_.path() + "/log"},
            {"READY", dir_.path() + "/ready"}};
  }
  // Runs kestrano ALL in a pseudo-terminal of 25 by 80, as the terminal's
  // foreground job, calling `watch` between reads to type or send signals.
  PtyRunResult RunAll(const std::function<void(int master, pid_t pid)>& watch) {
    VtermScreen screen(25, 80);
    return RunKestranoInPty(screen, {"ALL"},
                            {.working_directory = board_, .set = Environment(),
                             .timeout_seconds = 60, .watch = watch});
  }
  size_t LoggedLines() const {
    if (!dir_.Exists("log")) return 0;
    std::string log = dir_.Read("log");
    size_t lines = 0;
    for (char c : log) lines += c == '\n';
    return lines;
  }

  std::string recorder_;
};

TEST_F(InterruptTest, CtrlCStopsARunOfAThousandAreasWithinOneCommand) {
  Board("FIRST", 1000);
  size_t lines_at_interrupt = 0;
  bool interrupted = false;
  PtyRunResult run = RunAll([&](int master, pid_t) {
    if (interrupted || LoggedLines() < 40) return;
    lines_at_interrupt = LoggedLines();
    interrupted = write(master, "\x03", 1) == 1;
  });
  ASSERT_FALSE(run.timed_out);
  ASSERT_TRUE(interrupted) << "the run ended before it could be interrupted";
  EXPECT_TRUE(run.signalled && run.status == 128 + SIGINT) << "status " << run.status;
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
    PtyRunResult run = RunAll([&](int master, pid_t pid) {
      if (sent || LoggedLines() < 40) return;
      lines_at_signal = LoggedLines();
      sent = c.typed != nullptr ? write(master, c.typed, 1) == 1 : kill(pid, c.signal_number) == 0;
    });
    ASSERT_FALSE(run.timed_out);
    ASSERT_TRUE(sent);
    EXPECT_TRUE(run.signalled && run.status == 128 + c.signal_number)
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
  PtyRunResult run = RunAll([&](int master, pid_t) {
    if (interrupted || !dir_.Exists("ready")) return;
    interrupted = write(master, "\x03", 1) == 1;
  });
  ASSERT_FALSE(run.timed_out);
  ASSERT_TRUE(interrupted);
  EXPECT_TRUE(!run.signalled && run.status == 0) << "status " << run.status;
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

// An interactive shell, to run in a pseudo-terminal whose other side is a
// terminal emulator (which answers the program's cursor questions), typed
// at as a user would.
ProgramStart Shell(const std::vector<std::string>& shell, const std::string& directory,
                   const std::map<std::string, std::string>& set) {
  std::map<std::string, std::string> entries = set;
  entries["TERM"] = "xterm-256color";
  entries["PS1"] = "$ ";
  entries["HISTFILE"] = "/dev/null";
  ProgramStart start;
  start.argv = shell;
  start.environment = ChildEnvironment(entries, {"NO_COLOR", "COMSPEC", "ENV"});
  start.working_directory = directory;
  return start;
}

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

// Types fg to bring the stopped job back; whether the shell named it.
bool Foreground(PtySession& shell) {
  shell.Type("fg\n");
  return shell.WaitFor("fg\r\n") && shell.WaitFor("\r\n");
}

// Asks the shell for the status of its last command; whether it says
// `status`.
bool LastStatusIs(PtySession& shell, const std::string& status) {
  shell.Type("echo \"status $?\"\n");
  return shell.WaitFor("status " + status + "\r\n");
}

class CommandProcessTest : public InterruptTest {
 protected:
  // One area, the first command `first`, the second one writing SECOND.
  void OneArea(const std::string& first) {
    Configure("N", first, "echo second > SECOND");
    Areas({{"Area 1", "C:\\BBS\\AREA", "L1.TXT"}});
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
  // The same, with the program as $K for the shell's lines.
  std::map<std::string, std::string> OwnInterpreterAndK() const {
    std::map<std::string, std::string> set = OwnInterpreter();
    set["K"] = KestranoBinary();
    return set;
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
    std::map<std::string, std::string> set = OwnInterpreterAndK();
    set["LC_ALL"] = "C";  // the shell's reports in English
    PtySession shell(Shell(InteractiveBash(), board_, set), true);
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
      EXPECT_TRUE(LastStatusIs(shell, status)) << shell.output();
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
    RunOptions options;
    options.working_directory = board_;
    options.set = OwnInterpreter();
    options.unset = {"COMSPEC"};
    // The signal goes to the program, the grandparent of the command's
    // sleep (through the command's shell), once the sleep runs.
    bool sent = false;
    options.watch = [&](pid_t) {
      if (sent) return;
      std::vector<pid_t> running = ProcessesRunning(sleep);
      if (running.empty()) return;
      pid_t program = StateOf(StateOf(running.front()).parent).parent;
      sent = program > 1 && kill(program, signal_number) == 0;
    };
    RunResult result = RunProgram(
        "/bin/sh", {"-c", "\"$0\" 1 >/dev/null; echo \"after $?\"", KestranoBinary()}, options);
    ASSERT_TRUE(sent) << "the signal was not sent";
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
    PtySession shell(Shell(InteractiveBash(), board_, OwnInterpreterAndK()), true);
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
    // fg names the job it brings back.
    ASSERT_TRUE(Foreground(shell)) << shell.output();
    shell.Type("def\n");
    EXPECT_TRUE(shell.WaitFor("got:def")) << shell.output();
    ASSERT_TRUE(shell.WaitFor("$ ")) << shell.output();
    EXPECT_TRUE(LastStatusIs(shell, "0")) << shell.output();
    EXPECT_TRUE(dir_.Exists("c/BBS/AREA/SECOND"));
  }
}

TEST_F(CommandProcessTest, ACommandOfAProgramStartedInTheBackgroundReadsOnceInTheForeground) {
  // Reading the terminal from the background stops the job, as the shell
  // reports; brought into the foreground, the command gets what is typed.
  if (FindProgram("bash").empty()) GTEST_SKIP() << "no bash";
  ReadingArea();
  PtySession shell(Shell(InteractiveBash(), board_, OwnInterpreterAndK()), true);
  ASSERT_TRUE(shell.WaitFor("$ ")) << shell.output();
  shell.Type("set -b; \"$K\" 1 &\n");
  ASSERT_TRUE(shell.WaitFor("ready")) << shell.output();
  // A program in the background hands the terminal to no command.
  EXPECT_EQ(shell.output().find("holds the terminal"), std::string::npos);
  ASSERT_TRUE(shell.WaitFor("Stopped")) << shell.output();
  ASSERT_TRUE(Foreground(shell)) << shell.output();
  shell.Type("abc\n");
  ASSERT_TRUE(shell.WaitFor("got:abc")) << shell.output();
  shell.Type("def\n");
  ASSERT_TRUE(shell.WaitFor("got:def")) << shell.output();
  ASSERT_TRUE(shell.WaitFor("$ ")) << shell.output();
  EXPECT_TRUE(LastStatusIs(shell, "0")) << shell.output();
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
    PtySession shell(Shell(InteractiveBash(), board_, OwnInterpreterAndK()), true);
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
  PtySession shell(Shell({"/bin/sh", "-i"}, board_, OwnInterpreter()), true);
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
