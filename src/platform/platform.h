// Everything Kestrano asks of the operating system goes through Platform:
// the command tail, read-only files, the console device, the keyboard, the
// command interpreter and the drives it shares with the program.  The run
// and console code never call the system directly, so tests can put a fake
// in its place.  Nothing here has the shape of one system: the interface
// speaks of DOS drives and paths, of a console and of command lines.
//
// Each system has one implementation, whose files are marked by the
// system's name (*-posix.cc, *-win32.cc) and which exports nothing but
// MakePlatform.  What DOS did the same way on every system (the drive map,
// DOS paths, the lines the program carries out itself, the building of
// the command line for the interpreter) is shared by both, in files that
// include no system header.
#ifndef KESTRANO_PLATFORM_PLATFORM_H_
#define KESTRANO_PLATFORM_PLATFORM_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrano {

class CellScreen;

// A file opened for reading only, with no lock, so the board may go on
// using it.  Closed when destroyed.
class ReadOnlyFile {
 public:
  virtual ~ReadOnlyFile() = default;
  // Reads up to `size` bytes at byte `offset` into `buffer`.  Returns the
  // number of bytes read (fewer than `size` only at the end of the file), or
  // nullopt on a read error.
  virtual std::optional<size_t> ReadAt(uint64_t offset, char* buffer,
                                       size_t size) = 0;
  // The file's length in bytes, or nullopt on an error.
  virtual std::optional<uint64_t> Length() = 0;
};

struct ScreenSize {
  int rows = 25;
  int columns = 80;
};

struct CursorPosition {
  int row = 1;     // counted from 1
  int column = 1;  // counted from 1
};

// What the console has changed that an exit must put back.
struct TerminalRestore {
  bool show_cursor = false;    // the cursor is hidden: show it
  bool reset_margins = false;  // a scrolling region may be set: the whole
                               // screen again, the cursor where it stands
};

// What a command of an area knows of it: the area's number and its texts
// from the database, exactly as they stand there.
struct AreaFacts {
  int number = 0;
  std::string name;
  std::string path;       // the DOS path
  std::string list_file;  // the list-file name
};

// One command line for the command interpreter.
//
// How the list-file name reaches the interpreter.  The name is the tail of
// `line` from `literal_from`, appended by the caller as the database has
// it, and the 124-character limit is measured on that line.  An
// interpreter that COMSPEC names gets "/C" and the line exactly as built:
// on a system that starts a program with a list of arguments, "/C" and the
// line are its two arguments, the name unquoted at the line's end; on one
// that starts a program with one command line (cmd.exe), that command line
// is built so that the interpreter reads the line as written and the name
// as one literal word (cmd_command.h).  A command of an area always finds
// the name, as written, in its environment too (KESTRANO_LIST_FILE), so
// that an interpreter of the sysop's own need not parse the line.  The
// program's own interpreter, without COMSPEC, passes the name to the
// command as one literal word (sh_command.h).
struct CommandRequest {
  std::string line;
  // Where a tail of the line begins that came from the area database (the
  // list-file name): the program's own interpreter passes it to the
  // command as one literal word, spelt as the directory the command runs
  // in holds it when it is there in another case (a to z).
  // std::string::npos: no such tail.
  size_t literal_from = std::string::npos;
  // The area the line belongs to, or null (the finish step).
  const AreaFacts* area = nullptr;
};

// How a line that was handed over ended.  A line the program carried out
// itself (a drive change, CD, its own DEL) started no program.
struct CommandOutcome {
  bool started_program = false;
  int exit_status = 0;    // when it ended normally
  int signal_number = 0;  // when a signal ended it; 0 otherwise
  // The program's own interpreter would not run the line: it holds only
  // the list-file name, which is no command.
  bool refused = false;
  // What a line the program carried out itself shows on the console (the
  // directory CD prints), for the console to print; empty for none.
  std::string shown;

  // Whether the line was not refused and the program started, if any,
  // ended with status 0.
  bool Succeeded() const {
    return !refused &&
           (!started_program || (signal_number == 0 && exit_status == 0));
  }
};

// How the program a line started ended, in words: "ended with status 127",
// "ended by signal 9 (Killed)"; for a refused line, why it was not run.
std::string DescribeEnd(const CommandOutcome& outcome);

// Takes the program's own message lines, each without its line end, to
// show them on the console.
class MessageSink {
 public:
  virtual void ShowMessage(std::string_view line) = 0;

 protected:
  ~MessageSink() = default;
};

class Platform {
 public:
  virtual ~Platform() = default;

  // ---- Start ----

  // The command tail the program was started with: its arguments joined
  // with one blank each, cut at 126 bytes.
  virtual std::string CommandTail() = 0;

  // ---- Files ----

  // Opens the regular file named by a DOS path (drive letter, current
  // directory of the drive, case-blind lookup).  Returns null when it cannot
  // be opened for reading; `error` then says why, in words.  Never blocks on
  // a FIFO or device: those fail like a missing file.
  virtual std::unique_ptr<ReadOnlyFile> OpenForReading(
      const std::string& dos_path, std::string* error) = 0;

  // Whether a DOS path names a directory that exists (for the read-only
  // lister; the run itself never asks).
  virtual bool IsDirectory(const std::string& dos_path) = 0;

  // The host path a DOS path leads to under the drive map, each name looked
  // up as OpenForReading looks it up, made absolute; for messages.  nullopt
  // when its drive does not exist.
  virtual std::optional<std::string> HostPath(const std::string& dos_path) = 0;

  // ---- Command interpreter ----

  // Hands one non-empty command line to the command interpreter and waits
  // for it to end.  Drive changes and CD lines change the drives that the
  // program and every later command share.  Returns false, with `error`
  // set, when the line could not be handed over: the interpreter cannot be
  // started, or a drive or directory change cannot be made; `error` says
  // why in words, with the host path tried, and the caller reports it (the
  // platform writes nothing of it itself).  What a command
  // itself does or reports is no failure; how the program it started ended
  // is told in `outcome`.
  virtual bool RunCommand(const CommandRequest& request,
                          CommandOutcome* outcome, std::string* error) = 0;
  // Whether the system's file names are Windows names, where a device
  // name (NUL, CON, COM1, ...) names the device in every directory.
  virtual bool WindowsNames() { return false; }
  // The current drive that the lines handed over share, its letter in
  // upper case.
  virtual char CurrentDrive() = 0;
  // Whether handing `request` over may start a program, which may then
  // draw on the screen; false for the lines the program carries out itself.
  virtual bool StartsProgram(const CommandRequest& request) = 0;

  // ---- Console device ----

  // Whether standard output is a terminal; decided once at start.
  virtual bool OutputIsTerminal() = 0;
  // Whether standard input is a terminal.
  virtual bool InputIsTerminal() = 0;
  // Whether the program has a controlling terminal it can write to.
  virtual bool HasControllingTerminal() = 0;
  // Writes to standard output.  A refused write is ignored.
  virtual void WriteOutput(std::string_view bytes) = 0;
  // Writes to the controlling terminal (when standard output is redirected,
  // colour and screen clearing still go there).  A refused write is ignored.
  virtual void WriteTerminal(std::string_view bytes) = 0;
  // The size of the terminal standard output (or else the controlling
  // terminal) shows; nullopt when it tells nothing.
  virtual std::optional<ScreenSize> TerminalSize() = 0;
  // Where the console's cursor stands now, after the output gathered so
  // far.  A console that can be asked directly answers at once.  A
  // terminal is asked with a cursor position report: nullopt when the
  // program is not in the terminal's foreground, standard output shows on
  // another terminal, keys typed ahead wait in the input (they are not
  // read), or no reply comes within the wait, which adapts to the
  // terminal's round trip (at least about 200 ms); a terminal that has
  // never answered is given about a second in all and then not asked
  // again, and a reply is never echoed or left in the input.
  virtual std::optional<CursorPosition> QueryCursor() = 0;
  // Whether the last QueryCursor went unasked because keys typed ahead
  // wait in the input: their echo may have moved the cursor.
  virtual bool KeysHeldQuestion() { return false; }
  // Before the console goes to a command, and before the end: whatever a
  // question about the cursor still holds is put right (a reply still
  // outstanding is given the rest of its time and dropped, the input mode
  // is the user's again).  Nothing to do where the console answers at once.
  virtual void SettleConsole() = 0;
  // Whether the cursor is known, without asking, to stand where the
  // console's own output (or its last question) left it: the system tells
  // that nothing has written to or read from the terminal since, and no
  // whole line of typed keys waits in the input (its echo moved the
  // cursor).  A line still being typed is not seen.  False wherever the
  // system cannot tell.
  virtual bool CursorUntouched() { return false; }
  // What to put back on the console at every exit the program can catch
  // (normal end, fatal stop, an interrupt, a termination or hang-up
  // signal).  The default puts back nothing.
  virtual void SetTerminalRestore(const TerminalRestore& restore) = 0;
  // The console as a grid of cells written directly, on a system that has
  // one (cell_screen.h), or null where the console is a terminal that takes
  // control sequences.  Colour and screen clearing go there also when
  // standard output is redirected.
  virtual CellScreen* Screen() { return nullptr; }

  // Writes one message line to standard error, "kestrano: " and `text`,
  // after the output gathered so far.  Bytes a terminal would act on are
  // shown as \xNN (PrintableText).
  virtual void Report(const std::string& text) = 0;
  // Where the console takes the message lines when standard error shows
  // on the same terminal as the console, so that they keep to its window
  // and the console knows where they end.  Whether the platform hands
  // them to `sink` from now on (false: they go to standard error).
  virtual bool SetMessageSink(MessageSink* sink) {
    (void)sink;
    return false;
  }

  // Where the run is now ("area 3"), for the one line on standard error
  // that a run ended by a signal (or Ctrl-C) writes before it ends, after
  // the output gathered so far.  Empty: the line names no place.
  virtual void SetRunPlace(const std::string& /*place*/) {}

  // What was wrong with the drive map at start (KESTRANO_DRIVES), one line
  // each, for the program to report.
  virtual std::vector<std::string> DriveMapWarnings() { return {}; }

  // ---- Environment ----

  // The value of an environment variable, or nullopt when it is not set.
  virtual std::optional<std::string> GetEnv(const std::string& name) = 0;

  // ---- Keyboard ----

  // Pauses a short moment, discards keys typed ahead, waits for one key
  // (not echoed), then discards any further keys.  Returns at once when the
  // program is not in the terminal's foreground.
  virtual void WaitForKey() = 0;
};

// The real platform for this process, of the system the program is built
// for.  `argv` is main's.
std::unique_ptr<Platform> MakePlatform(int argc, char** argv);

}  // namespace kestrano

#endif  // KESTRANO_PLATFORM_PLATFORM_H_
