#include "dos/builtin_lines.h"

#include <optional>
#include <utility>

#include "base/printable_text.h"
#include "dos/dos_path.h"
#include "dos/line_failure.h"
#include "dos/name_lookup.h"

namespace kestrano {
namespace {

std::string NoSuchDrive(char letter) {
  return std::string("no such drive: ") + letter + ":";
}

}  // namespace

bool IsBuiltinLine(LineAction action) {
  return action == LineAction::kDriveChange ||
         action == LineAction::kChangeDirectory ||
         action == LineAction::kShowDirectory;
}

bool BuiltinLines::Run(const ParsedLine& parsed, CommandOutcome* outcome,
                       std::string* error) {
  switch (parsed.action) {
    case LineAction::kDriveChange:
      return ChangeDrive(parsed.drive, error);
    case LineAction::kChangeDirectory:
      return ChangeDirectory(parsed.argument, error);
    case LineAction::kShowDirectory:
      return ShowDirectory(parsed.drive, outcome, error);
    case LineAction::kDelete:
    case LineAction::kCommand:
      break;
  }
  return true;
}

bool BuiltinLines::ChangeDrive(char letter, std::string* error) {
  if (!drives_.Exists(letter)) return FailLine(NoSuchDrive(letter), error);
  Drives::Position before = drives_.position();
  drives_.ChangeDrive(letter);
  std::string reason;
  if (!FollowDrives(&reason)) {
    std::string directory = drives_.CurrentDirectoryText();
    drives_.set_position(before);
    if (!outside_.empty()) return FailLine(LeadsOutside(directory), error);
    return FailLine("cannot enter directory: " + BoardText(directory) + " (" +
                        reason + ")",
                    error);
  }
  return true;
}

bool BuiltinLines::ChangeDirectory(const std::string& path, std::string* error) {
  // On the current drive the change is the move itself: the process
  // enters the directory, or the change fails.  On another drive the
  // directory is only checked.
  bool current = drives_.DriveOf(path) == drives_.CurrentDrive();
  std::optional<Drives> before;
  if (!current) before = drives_;
  outside_.clear();
  bool changed =
      current ? drives_.ChangeDirectory(
                    path, [this](const std::string& host_directory) {
                      return Enter(host_directory);
                    })
              : drives_.ChangeDirectory(
                    path, [this](const std::string& host_directory) {
                      if (std::error_code why = drives_.CheckDirectory(host_directory))
                        return why;
                      // Only looked at, not entered: resolved by name.
                      if (drives_.Confined() &&
                          !InsideDrives(host_directory,
                                        host_.Canonical(host_directory)))
                        return std::make_error_code(
                            std::errc::operation_not_permitted);
                      return std::error_code();
                    });
  if (!changed) {
    if (!outside_.empty()) return FailLine(LeadsOutside(path), error);
    if (HasDrivePrefix(path) && !drives_.Exists(path[0]))
      return FailLine("no such drive: " + BoardText(path.substr(0, 2)), error);
    return FailLine(WhyNotEntered(path), error);
  }
  std::string reason;
  if (!FollowDrives(&reason)) {
    drives_ = *before;
    if (!outside_.empty()) return FailLine(LeadsOutside(path), error);
    return FailLine(
        "cannot enter directory: " + BoardText(path) + " (" + reason + ")",
        error);
  }
  return true;
}

bool BuiltinLines::ShowDirectory(char letter, CommandOutcome* outcome,
                                 std::string* error) {
  std::optional<std::string> text = letter == 0
                                        ? drives_.CurrentDirectoryText()
                                        : drives_.DirectoryText(letter);
  if (!text) return FailLine(NoSuchDrive(letter), error);
  // The console prints it, as it prints every other output.
  outcome->shown = std::move(*text);
  return true;
}

std::error_code BuiltinLines::Enter(const std::string& host_directory) {
  // With a drive map, a directory is entered only when it lies in one of
  // the drives once its symbolic links are resolved: a link in the board
  // cannot take an area's commands elsewhere.  The process looks from
  // inside, in one question, and goes back when it is outside.
  bool confined = drives_.Confined();
  if (confined && where_.empty() && !start_) start_ = host_.WorkingDirectory();
  if (std::error_code error = host_.Enter(host_directory)) return error;
  if (confined &&
      !InsideDrives(host_directory, host_.ResolvedWorkingDirectory())) {
    (void)host_.Enter(where_.empty() ? start_.value_or(".") : where_);
    return std::make_error_code(std::errc::operation_not_permitted);
  }
  where_ = host_directory;
  if (entered_) entered_(host_directory);
  return {};
}

bool BuiltinLines::InsideDrives(const std::string& host_directory,
                                const std::optional<std::string>& resolved) {
  outside_.clear();
  // What cannot be resolved (removed meanwhile) is not refused here.
  if (!resolved || drives_.Holds(*resolved)) return true;
  // The first link on the way is the one that leads out.
  for (size_t end = 1; end <= host_directory.size(); ++end) {
    if (end < host_directory.size() && host_directory[end] != '/') continue;
    std::string prefix = host_directory.substr(0, end);
    if (host_.KindOf(prefix) != HostKind::kLink) continue;
    std::optional<std::string> target = host_.Canonical(prefix);
    if (!target || drives_.Holds(*target)) continue;
    outside_ = "the link " + host_.Shown(prefix) + " leads to " +
               host_.Shown(*target);
    return false;
  }
  outside_ = host_.Shown(host_directory) + " is " + host_.Shown(*resolved);
  return false;
}

std::string BuiltinLines::LeadsOutside(const std::string& named) {
  return BoardText(named) + " lies outside the mapped drives: " + outside_ +
         "; not entered (map that directory as a drive in KESTRANO_DRIVES if"
         " it is meant)";
}

bool BuiltinLines::FollowDrives(std::string* reason) {
  std::optional<std::string> directory = drives_.HostWorkingDirectory();
  if (!directory || *directory == where_) return true;
  if (std::error_code error = Enter(*directory)) {
    *reason = error.message();
    return false;
  }
  return true;
}

std::string BuiltinLines::WhyNotEntered(const std::string& dos_path) {
  std::optional<std::string> host_path = drives_.AbsoluteHostPath(dos_path);
  if (!host_path) return "no such directory: " + BoardText(dos_path);
  std::error_code why = drives_.CheckDirectory(*host_path);
  std::string where = BoardText(dos_path) + " (" + host_.Shown(*host_path);
  if (why == std::errc::no_such_file_or_directory)
    return "no such directory: " + where + ")";
  if (why == std::errc::not_a_directory) return "not a directory: " + where + ")";
  return "cannot enter directory: " + where +
         (why ? ": " + why.message() + ")" : std::string(")"));
}

void BuiltinLines::Delete(const std::string& name, const Report& report) {
  if (name.empty()) {
    report("DEL: required parameter missing");
    return;
  }
  // A path that ends in "." or ".." names a directory, whatever entry the
  // names before it lead to (a link among them): DEL never removes it.
  std::string_view last = LastDosName(name);
  if (last == "." || last == "..") {
    report(BoardText(name) + ": a directory, not deleted");
    return;
  }
  bool bare = IsBareName(name);
  // The names as written first: one look at the file when they are right.
  std::optional<std::string> host_path =
      bare ? std::optional<std::string>(name) : drives_.ResolveAsWritten(name);
  HostKind kind = host_path ? host_.KindOf(*host_path) : HostKind::kMissing;
  if (host_path && kind == HostKind::kMissing) {
    // A bare name missing as written is only looked for in another case.
    std::optional<std::string> looked_up =
        bare ? FindNameInOtherCase(host_, ".", name) : drives_.Resolve(name);
    if (looked_up && *looked_up != *host_path) {
      host_path = std::move(looked_up);
      kind = host_.KindOf(*host_path);
    }
  }
  if (kind == HostKind::kMissing || kind == HostKind::kUnreachable) {
    report(BoardText(name) + ": not found, nothing to delete");
    return;
  }
  if (kind == HostKind::kDirectory) {
    report(BoardText(name) + ": a directory, not deleted");
  } else if (kind != HostKind::kFile && kind != HostKind::kLink) {
    report(BoardText(name) + ": not a file, not deleted");
  } else if (std::error_code error = host_.Delete(*host_path)) {
    report(BoardText(name) + ": not deleted (" + error.message() + ")");
  }
}

}  // namespace kestrano
