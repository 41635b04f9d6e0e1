// A platform whose standard output is a terminal emulator in memory: what
// the console writes is drawn on a VtermScreen, and the cursor position
// questions are answered from it.
#ifndef KESTRANO_TESTS_SUPPORT_VTERM_PLATFORM_H_
#define KESTRANO_TESTS_SUPPORT_VTERM_PLATFORM_H_

#include <optional>
#include <string>
#include <vector>

#include "support/fake_platform.h"
#include "support/vterm_screen.h"

namespace kestrano {

class VtermPlatform : public FakePlatform {
 public:
  explicit VtermPlatform(VtermScreen& screen) : screen_(screen) {
    output_is_terminal = true;
    has_terminal = true;
    size = ScreenSize{screen.rows(), screen.columns()};
  }

  bool answers = true;              // whether the terminal answers questions
  bool keys_waiting = false;        // keys typed ahead keep it from being asked
  int questions = 0;                // cursor position questions asked
  std::optional<ScreenSize> size;   // what the terminal tells of its size
  std::vector<std::string> writes;  // every write, one by one
  TerminalRestore restore;          // what an exit puts back

  void WriteOutput(std::string_view bytes) override {
    writes.emplace_back(bytes);
    screen_.Feed(bytes);
  }
  std::optional<ScreenSize> TerminalSize() override { return size; }
  std::optional<CursorPosition> QueryCursor() override {
    ++questions;
    if (!answers || keys_waiting) return std::nullopt;
    return CursorPosition{screen_.CursorRow(), screen_.CursorColumn()};
  }
  bool KeysHeldQuestion() override { return keys_waiting; }
  void SetTerminalRestore(const TerminalRestore& what) override {
    restore = what;
  }

  // Everything written, in one.
  std::string Written() const {
    std::string all;
    for (const std::string& w : writes) all += w;
    return all;
  }

 private:
  VtermScreen& screen_;
};

}  // namespace kestrano

#endif  // KESTRANO_TESTS_SUPPORT_VTERM_PLATFORM_H_
