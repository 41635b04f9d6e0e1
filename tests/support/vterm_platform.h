// The in-memory platform (memory_platform.h) with a terminal emulator for
// its standard output: what the console writes is drawn on a VtermScreen,
// and the cursor position questions are answered from it.
#ifndef KESTRANO_TESTS_SUPPORT_VTERM_PLATFORM_H_
#define KESTRANO_TESTS_SUPPORT_VTERM_PLATFORM_H_

#include <optional>
#include <string>
#include <vector>

#include "support/memory_platform.h"
#include "support/vterm_screen.h"

namespace kestrano {

class VtermPlatform : public MemoryPlatform {
 public:
  explicit VtermPlatform(VtermScreen& screen) : screen_(screen) {
    output_is_terminal = true;
    has_terminal = true;
    screen_size = ScreenSize{screen.rows(), screen.columns()};
  }

  bool answers = true;              // whether the terminal answers questions
  bool keys_waiting = false;        // keys typed ahead keep it from being asked
  int questions = 0;                // cursor position questions asked

  void WriteOutput(std::string_view bytes) override {
    MemoryPlatform::WriteOutput(bytes);
    screen_.Feed(bytes);
  }
  std::optional<CursorPosition> QueryCursor() override {
    ++questions;
    if (!answers || keys_waiting) return std::nullopt;
    return CursorPosition{screen_.CursorRow(), screen_.CursorColumn()};
  }
  bool KeysHeldQuestion() override { return keys_waiting; }

  // Everything written, in one.
  std::string Written() const { return output; }

 private:
  VtermScreen& screen_;
};

}  // namespace kestrano

#endif  // KESTRANO_TESTS_SUPPORT_VTERM_PLATFORM_H_
