#include "console/redirected_console.h"

#include "base/code_page_437.h"
#include "console/cell_console.h"
#include "console/terminal_sequences.h"
#include "platform/cell_screen.h"
#include "platform/platform.h"

namespace kestrano {

RedirectedConsole::RedirectedConsole(Platform& platform, bool screen,
                                     bool colour, bool glyphs)
    : platform_(platform),
      screen_(screen),
      colour_(colour),
      glyphs_(glyphs),
      cells_(screen ? platform.Screen() : nullptr) {
  if (std::optional<ScreenSize> size = platform.TerminalSize();
      size && size->columns >= 1)
    width_ = size->columns;
}

void RedirectedConsole::SetColour(int foreground, int background, int border) {
  CheckColour(foreground, background, border);
  foreground_ = foreground;
  background_ = background;
  if (cells_ != nullptr) {
    if (colour_) cells_->SetAttribute(CellAttribute(foreground_, background_));
    return;
  }
  if (screen_ && colour_)
    platform_.WriteTerminal(ColourSequence(foreground_, background_));
}

void RedirectedConsole::ClearScreen() {
  if (!screen_) return;
  if (cells_ != nullptr) {
    cells_->Clear(colour_ ? CellAttribute(foreground_, background_)
                          : cells_->StartAttribute());
    cells_->MoveCursor({1, 1});
    return;
  }
  std::string sequence;
  if (colour_) sequence = ColourSequence(foreground_, background_);
  platform_.WriteTerminal(sequence + ClearSequence());
}

void RedirectedConsole::WriteGlyphs(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    unsigned char byte = static_cast<unsigned char>(c);
    switch (byte) {
      case 7:
        out += '\a';
        break;
      case 9: {
        int stop = NextTabStop(column_);
        out.append(static_cast<size_t>(stop - column_), ' ');
        column_ = stop;
        break;
      }
      case 10:
      case 11:
      case 12:
      case 13:
        out += "\r\n";
        column_ = 1;
        break;
      case 28:
      case 29:
      case 30:
      case 31:
        break;
      default:
        if (byte >= 32 && byte < 127)
          out += c;
        else
          out += Cp437Glyph(byte);
        ++column_;
    }
  }
  platform_.WriteOutput(out);
}

void RedirectedConsole::WriteItem(std::string_view bytes) {
  if (glyphs_) {
    WriteGlyphs(bytes);
    return;
  }
  // Runs of ordinary bytes go out as they are; a line end is CR LF.
  size_t run = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    switch (c) {
      case '\n':
      case '\r':
        platform_.WriteOutput(bytes.substr(run, i - run));
        platform_.WriteOutput("\r\n");
        run = i + 1;
        column_ = 1;
        break;
      case 11:
      case 12:
        column_ = 1;
        break;
      case '\t':
        column_ = NextTabStop(column_);
        break;
      default:
        ++column_;
    }
  }
  platform_.WriteOutput(bytes.substr(run));
}

void RedirectedConsole::LineEnd() {
  platform_.WriteOutput("\r\n");
  column_ = 1;
}

}  // namespace kestrano
