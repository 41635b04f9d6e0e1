// The console device of the real platform on a pseudo-terminal: the
// cursor position question, the key prompt, and putting the terminal back
// when the program is ended by a signal.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "host/posix/input_mode.h"
#include "platform/platform.h"
#include "support/pty_run.h"
#include "support/pty_session.h"
#include "support/temp_board.h"
#include "support/vterm_screen.h"

namespace kestrano {
namespace {

void Say(const std::string& text) {
  (void)!write(STDOUT_FILENO, text.data(), text.size());
}

std::unique_ptr<Platform> ChildPlatform() {
  static char name[] = "kestrano";
  static char* argv[] = {name, nullptr};
  return MakePlatform(1, argv);
}

TEST(ConsoleDeviceTest, CursorReportIsFoundAmongOtherInput) {
  PtySession child([] {
    std::unique_ptr<Platform> platform = ChildPlatform();
    std::optional<CursorPosition> at = platform->QueryCursor();
    if (!at) return 1;
    // The keys around the answer are still in the input, in their order.
    std::string keys;
    {
      InputModeChange mode(STDIN_FILENO, 0, 3, true);
      char buffer[32];
      ssize_t got;
      while ((got = read(STDIN_FILENO, buffer, sizeof buffer)) > 0)
        keys.append(buffer, static_cast<size_t>(got));
    }
    Say("at " + std::to_string(at->row) + "," + std::to_string(at->column) +
        " keys " + keys + ".");
    return 0;
  });
  ASSERT_TRUE(child.started());
  ASSERT_TRUE(child.ReadUntil("\x1b[6n", 5000));
  child.Type("ab\x1b[12;34Rcd");
  std::string keys = KeysCanBePutBack() ? "abcd" : "";
  EXPECT_TRUE(child.ReadUntil("at 12,34 keys " + keys + ".", 5000)) << child.output();
  EXPECT_EQ(child.Wait(5000), 0);
  // Nothing of the answer was echoed, and the mode is back.
  EXPECT_EQ(child.output().find("12;34"), std::string::npos);
  EXPECT_TRUE(child.Cooked());
}

TEST(ConsoleDeviceTest, TerminalThatDoesNotAnswerIsAskedOnce) {
  PtySession child([] {
    std::unique_ptr<Platform> platform = ChildPlatform();
    double start = MonotonicSeconds();
    bool first = platform->QueryCursor().has_value();
    double waited = MonotonicSeconds() - start;
    bool second = platform->QueryCursor().has_value();
    Say("first " + std::to_string(first) + " second " + std::to_string(second) +
        " waited " + std::to_string(waited >= 0.15 && waited < 2.0) + ".");
    return 0;
  });
  ASSERT_TRUE(child.started());
  EXPECT_TRUE(child.ReadUntil("first 0 second 0 waited 1.", 5000))
      << child.output();
  EXPECT_EQ(child.Wait(5000), 0);
  size_t question = child.output().find("\x1b[6n");
  ASSERT_NE(question, std::string::npos);
  EXPECT_EQ(child.output().find("\x1b[6n", question + 1), std::string::npos);
  EXPECT_TRUE(child.Cooked());
}

TEST(ConsoleDeviceTest, LateReplyIsDroppedAndTheNextQuestionWaitsLonger) {
  PtySession child([] {
    std::unique_ptr<Platform> platform = ChildPlatform();
    bool first = platform->QueryCursor().has_value();
    double start = MonotonicSeconds();
    bool second = platform->QueryCursor().has_value();
    double waited = MonotonicSeconds() - start;
    // The late reply is read and dropped before the terminal is handed on.
    platform->SettleConsole();
    int pending = -1;
    ioctl(STDIN_FILENO, FIONREAD, &pending);
    std::optional<CursorPosition> third = platform->QueryCursor();
    Say("first " + std::to_string(first) + " second " + std::to_string(second) +
        " short " + std::to_string(waited < 0.34) + " pending " +
        std::to_string(pending) + " third " +
        (third ? std::to_string(third->row) : std::string("none")) + ".");
    return 0;
  });
  ASSERT_TRUE(child.started());
  struct timespec link = {0, 350 * 1000 * 1000};
  for (int question = 1; question <= 3; ++question) {
    std::string wanted;
    for (int i = 0; i < question; ++i) wanted += "\x1b[6n";
    // The questions come one after another, nothing between them.
    ASSERT_TRUE(child.ReadUntil(wanted, 5000)) << question;
    if (question > 1) nanosleep(&link, nullptr);
    child.Type("\x1b[" + std::to_string(10 + question) + ";1R");
  }
  EXPECT_TRUE(child.ReadUntil("first 1 second 0 short 1 pending 0 third 13.", 5000))
      << child.output();
  EXPECT_EQ(child.Wait(5000), 0);
  EXPECT_EQ(child.output().find(";1R"), std::string::npos) << "a reply was echoed";
  EXPECT_TRUE(child.Cooked());
}

TEST(ConsoleDeviceTest, KeyPromptTakesOneKeyAndDiscardsTheOthers) {
  PtySession child([] {
    std::unique_ptr<Platform> platform = ChildPlatform();
    Say("ready.");
    // Keys typed while the program was still writing.
    struct timespec pause = {0, 300 * 1000 * 1000};
    nanosleep(&pause, nullptr);
    platform->WaitForKey();
    int pending = -1;
    ioctl(STDIN_FILENO, FIONREAD, &pending);
    Say("done " + std::to_string(pending) + ".");
    return 0;
  });
  ASSERT_TRUE(child.started());
  ASSERT_TRUE(child.ReadUntil("ready.", 5000));
  child.Type("a");  // typed ahead
  EXPECT_FALSE(child.ReadUntil("done", 800)) << "a key typed ahead was taken";
  size_t before_key = child.output().size();
  child.Type("kxyz");
  EXPECT_TRUE(child.ReadUntil("done 0.", 5000)) << child.output();
  EXPECT_EQ(child.output().find('k', before_key), std::string::npos)
      << "the key was echoed";
  EXPECT_EQ(child.Wait(5000), 0);
  EXPECT_TRUE(child.Cooked());
}

TEST(ConsoleDeviceTest, BackgroundRunNeitherAsksNorWaitsForAKey) {
  PtySession child([] {
    pid_t program = fork();
    if (program == 0) {
      setpgid(0, 0);  // a background job: not the terminal's foreground
      std::unique_ptr<Platform> platform = ChildPlatform();
      bool answered = platform->QueryCursor().has_value();
      platform->WaitForKey();
      _exit(answered ? 1 : 0);
    }
    setpgid(program, program);
    int status = 0;
    while (waitpid(program, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
  });
  ASSERT_TRUE(child.started());
  EXPECT_EQ(child.Wait(5000), 0);
  EXPECT_EQ(child.output().find("\x1b[6n"), std::string::npos);
}

TEST(ConsoleDeviceTest, SignalPutsTheTerminalBack) {
  PtySession child([]() -> int {
    std::unique_ptr<Platform> platform = ChildPlatform();
    InputModeChange mode(STDIN_FILENO, 1, 0, false);
    platform->SetTerminalRestore(TerminalRestore{.show_cursor = true});
    Say("\x1b[?25lready.");
    for (;;) pause();
  });
  ASSERT_TRUE(child.started());
  ASSERT_TRUE(child.ReadUntil("ready.", 5000));
  EXPECT_FALSE(child.Cooked());
  kill(child.pid(), SIGTERM);
  EXPECT_EQ(child.Wait(5000), 128 + SIGTERM);
  child.ReadUntil("\x01never", 200);
  EXPECT_TRUE(child.Cooked());
  VtermScreen screen(25, 80);
  screen.Feed(child.output());
  EXPECT_TRUE(screen.cursor_visible());
}

}  // namespace
}  // namespace kestrano
