#include "host/common/cmd_command.h"

#include <algorithm>

#include "base/ascii.h"

namespace kestrano {
namespace {

// Characters that neither cmd.exe nor the C runtime's splitting acts on
// anywhere in a word: letters, digits and "#$-./:@\_".  A name made of
// these alone is passed bare.  Blanks, bytes above 127 and everything else
// count as special, "+" (COPY's) and "~" among them: cmd.exe itself quotes
// a name that holds either when it completes one.
bool IsCmdPlain(char c) {
  if (IsAsciiLetter(c) || IsAsciiDigit(c)) return true;
  switch (c) {
    case '#':
    case '$':
    case '-':
    case '.':
    case '/':
    case ':':
    case '@':
    case '\\':
    case '_':
      return true;
    default:
      return false;
  }
}

// The first character of `name` that no Windows name can hold, or 0 for
// none (a NUL byte counts as 1, so that 0 can mean none).
char ForbiddenInWindowsName(std::string_view name) {
  for (char c : name) {
    auto byte = static_cast<unsigned char>(c);
    if (byte < 32) return byte == 0 ? 1 : c;
    switch (c) {
      case '"':
      case '<':
      case '>':
      case '|':
      case '*':
      case '?':
        return c;
      default:
        break;
    }
  }
  return 0;
}

// What cmd.exe's parse has open at the end of `head`: a quoted run, or a
// caret that takes the next character literally.  (Outside quotes a caret
// escapes the next character, a quote among them; inside quotes a caret is
// an ordinary character.)
struct ParseState {
  bool in_quotes = false;
  bool caret_pending = false;
};

ParseState StateAfter(std::string_view head) {
  ParseState state;
  for (char c : head) {
    if (state.caret_pending) {
      state.caret_pending = false;
    } else if (c == '"') {
      state.in_quotes = !state.in_quotes;
    } else if (c == '^' && !state.in_quotes) {
      state.caret_pending = true;
    }
  }
  return state;
}

// Appends a quote to `out`, first doubling the backslashes that end `out`
// after `from`, so that the C runtime's splitting takes the quote as a
// quote and the backslashes as written.
void AppendQuote(std::string& out, size_t from) {
  size_t backslashes = 0;
  while (out.size() - backslashes > from && out[out.size() - backslashes - 1] == '\\')
    ++backslashes;
  out.append(backslashes, '\\');
  out += '"';
}

// The name quoted for cmd.exe: its runs between % signs in quotes and each
// % outside them.  An empty run needs no quotes (no variable has an empty
// name), except before a leading % when the sysop's part holds a % that
// could pair with it.  After a quote the sysop's part leaves open, the name
// starts inside it: that quote is closed before each % and opened again
// after it, and left as the name leaves it.
std::string QuotedName(std::string_view name, bool in_quotes,
                       bool head_holds_percent) {
  std::string out;
  if (!in_quotes && !name.empty() && name.front() == '%' && head_holds_percent)
    out += "\"\"";
  bool quoted = in_quotes;
  size_t run_start = 0;
  for (char c : name) {
    if (c == '%') {
      if (quoted) AppendQuote(out, run_start);
      quoted = false;
    } else if (!quoted) {
      out += '"';
      quoted = true;
      run_start = out.size();
    }
    out += c;
  }
  if (quoted && !in_quotes) AppendQuote(out, run_start);
  return out;
}

CmdCommandLine Refused(std::string reason) {
  CmdCommandLine refused;
  refused.refusal = std::move(reason);
  return refused;
}

}  // namespace

CmdCommandLine BuildCmdCommandLine(std::string_view interpreter,
                                   std::string_view line,
                                   size_t literal_from) {
  if (interpreter.find('"') != std::string_view::npos)
    return Refused("not run, the interpreter's name holds a quote: " +
                   std::string(interpreter));

  size_t head_end = std::min(literal_from, line.size());
  std::string_view head = line.substr(0, head_end);
  std::string_view name = line.substr(head_end);

  if (char c = ForbiddenInWindowsName(name)) {
    std::string shown = static_cast<unsigned char>(c) < 32
                            ? std::string("a control byte")
                            : "'" + std::string(1, c) + "'";
    return Refused("not run, the list-file name holds " + shown +
                   ", which no Windows name can hold: " + std::string(name));
  }

  std::string tail(name);
  if (!std::all_of(name.begin(), name.end(), IsCmdPlain)) {
    ParseState state = StateAfter(head);
    if (state.caret_pending)
      return Refused(
          "not run, the command ends in ^ just before the list-file name: " +
          std::string(line));
    tail = QuotedName(name, state.in_quotes,
                      head.find('%') != std::string_view::npos);
  }

  CmdCommandLine built;
  built.built = true;
  built.text = "\"" + std::string(interpreter) + "\" /D /V:OFF /S /C \"";
  built.text.append(head);
  built.text += tail;
  built.text += '"';
  return built;
}

}  // namespace kestrano
