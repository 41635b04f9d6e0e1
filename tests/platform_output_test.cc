// The real platform's output on a pseudo-terminal: it is gathered, and
// whatever has been gathered is out before the program waits for a key and
// before the terminal is asked where its cursor stands.  And what the
// commands it starts print there: the area they belong to.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/platform.h"
#include "support/pty_session.h"
#include "support/temp_board.h"

namespace kestrano {
namespace {

// `body` with the real platform, for a child on a fresh pseudo-terminal.
std::function<int()> WithPlatform(const std::function<void(Platform&)>& body) {
  return [body] {
    static char name[] = "kestrano";
    static char* argv[] = {name, nullptr};
    std::unique_ptr<Platform> platform = MakePlatform(1, argv);
    body(*platform);
    return 0;
  };
}

TEST(PlatformOutputTest, PromptIsShownBeforeTheKeyIsAwaited) {
  PtySession child(WithPlatform([](Platform& platform) {
    platform.WriteOutput("Hit any key");
    platform.WaitForKey();
    platform.WriteOutput(" - done.");
  }));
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
  PtySession child(WithPlatform([](Platform& platform) {
    platform.WriteOutput("abc");
    std::optional<CursorPosition> at = platform.QueryCursor();
    platform.WriteOutput(at ? " - answered." : " - not answered.");
  }));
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
  PtySession child(WithPlatform([](Platform& platform) {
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
  }));
  unsetenv("KESTRANO_AREA");
  ASSERT_TRUE(child.started());
  ASSERT_TRUE(child.ReadUntil("done", 5000)) << child.output();
  EXPECT_EQ(child.output(),
            "[1|One|C:\\ONE|-A.LST]\r\n[none|none|none|none]\r\n"
            "[2|Two|C:\\TWO|B.LST]\r\ndone");
}

}  // namespace
}  // namespace kestrano
