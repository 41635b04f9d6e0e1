// The real platform's output on a pseudo-terminal: it is gathered, and
// whatever has been gathered is out before the program waits for a key and
// before the terminal is asked where its cursor stands.  And what the
// commands it starts print there: the area they belong to.
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <stdlib.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/platform.h"
#include "support/pty_run.h"
#include "support/temp_board.h"

namespace kestrano {
namespace {

// A child on a fresh pseudo-terminal running `body` with the real
// platform, then exiting; its output is read as it comes.
class PtyChild {
 public:
  explicit PtyChild(const std::function<void(Platform&)>& body) {
    pid_ = forkpty(&master_, nullptr, nullptr, nullptr);
    if (pid_ == 0) {
      static char name[] = "kestrano";
      static char* argv[] = {name, nullptr};
      {
        std::unique_ptr<Platform> platform = MakePlatform(1, argv);
        body(*platform);
      }
      _exit(0);
    }
  }
  ~PtyChild() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }
  bool started() const { return pid_ > 0; }
  const std::string& output() const { return output_; }

  // Reads until `wanted` has come, for at most `ms` milliseconds.
  bool ReadUntil(const std::string& wanted, int ms) {
    return ReadPtyUntil(master_, output_, wanted, ms);
  }
  void Type(const std::string& keys) { (void)!write(master_, keys.data(), keys.size()); }

 private:
  int master_ = -1;
  pid_t pid_ = -1;
  std::string output_;
};

TEST(PlatformOutputTest, PromptIsShownBeforeTheKeyIsAwaited) {
  PtyChild child([](Platform& platform) {
    platform.WriteOutput("Hit any key");
    platform.WaitForKey();
    platform.WriteOutput(" - done.");
  });
  ASSERT_TRUE(child.started());
  // The key is typed only once the prompt shows (and a moment later, so
  // that it is not taken for one typed ahead).
  ASSERT_TRUE(child.ReadUntil("Hit any key", 5000)) << child.output();
  struct timespec pause = {0, 400 * 1000 * 1000};
  nanosleep(&pause, nullptr);
  child.Type("k");
  EXPECT_TRUE(child.ReadUntil(" - done.", 5000)) << child.output();
}

TEST(PlatformOutputTest, CursorQuestionComesAfterTheOutputGathered) {
  PtyChild child([](Platform& platform) {
    platform.WriteOutput("abc");
    std::optional<CursorPosition> at = platform.QueryCursor();
    platform.WriteOutput(at ? " - answered." : " - not answered.");
  });
  ASSERT_TRUE(child.started());
  ASSERT_TRUE(child.ReadUntil("\x1b[6n", 5000)) << child.output();
  EXPECT_EQ(child.output(), "abc\x1b[6n");
  child.Type("\x1b[3;4R");
  EXPECT_TRUE(child.ReadUntil(" - answered.", 5000)) << child.output();
}

TEST(PlatformOutputTest, OnlyTheCommandsOfAnAreaSeeThatArea) {
  // An area entry the program was given itself is never passed on, and a
  // line of no area between two areas sees none of their values.
  setenv("KESTRANO_AREA", "99", 1);
  unsetenv("COMSPEC");
  PtyChild child([](Platform& platform) {
    const AreaFacts one{1, "One", "C:\\ONE", "-A.LST"}, two{2, "Two", "C:\\TWO", "B.LST"};
    const std::string line =
        "echo \"[${KESTRANO_AREA-none}|${KESTRANO_AREA_NAME-none}|"
        "${KESTRANO_AREA_PATH-none}|${KESTRANO_LIST_FILE-none}]\"";
    for (const AreaFacts* area : {&one, static_cast<const AreaFacts*>(nullptr), &two}) {
      CommandOutcome outcome;
      std::string error;
      platform.RunCommand({line, std::string::npos, area}, &outcome, &error);
    }
    platform.WriteOutput("done");
  });
  unsetenv("KESTRANO_AREA");
  ASSERT_TRUE(child.started());
  ASSERT_TRUE(child.ReadUntil("done", 5000)) << child.output();
  EXPECT_EQ(child.output(),
            "[1|One|C:\\ONE|-A.LST]\r\n[none|none|none|none]\r\n"
            "[2|Two|C:\\TWO|B.LST]\r\ndone");
}

}  // namespace
}  // namespace kestrano
