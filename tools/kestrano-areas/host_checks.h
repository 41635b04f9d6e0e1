// What kestrano-areas asks of the host beyond what the platform answers:
// what a path names, its links followed, whether it can be run, how the
// run hands a line over on this system, and advice in the host's own
// terms.
#ifndef KESTRANO_TOOLS_KESTRANO_AREAS_HOST_CHECKS_H_
#define KESTRANO_TOOLS_KESTRANO_AREAS_HOST_CHECKS_H_

#include <cstddef>
#include <optional>
#include <string>

namespace kestrano {

// Whether `path` names anything (a dangling link names nothing).
bool PathExists(const std::string& path);
// Whether `path` names a directory.
bool PathIsDirectory(const std::string& path);
// Whether `path` names a regular file that this process may run.
bool PathIsRunnable(const std::string& path);
// `path`, absolute, with its links, "." and ".." resolved; nullopt when it
// cannot be.
std::optional<std::string> RealPath(const std::string& path);

// Whether the program's own interpreter hands command lines to /bin/sh,
// whose commands the lister checks (not so on Windows, where they go to
// cmd.exe).
bool CommandsGoToTheShell();
// The directories the shell searches when PATH is unset or empty.
std::string ShellDefaultPath();

// Why the file `path` names (it exists) cannot serve as the command
// interpreter, and what follows, in words that fit "COMSPEC names ...", or
// nullopt when it can.
std::optional<std::string> WhyNoInterpreter(const std::string& path);
// The interpreter the run starts when COMSPEC is unset or empty, or
// nullopt when the run then carries the lines out itself.
std::optional<std::string> DefaultInterpreter();
// How a line reaches the interpreter, for the settings shown.
std::string InterpreterCall();
// Why the run would refuse to hand `line` to the interpreter (COMSPEC when
// set and not empty), the tail of `line` from `literal_from` being the
// list-file name; nullopt when it hands it over.
std::optional<std::string> HandOverRefusal(const std::optional<std::string>& comspec,
                                           const std::string& line,
                                           size_t literal_from);

// What to do about a COMSPEC that cannot work, after a "; ".
std::string ComspecAdvice();
// How to give KESTRANO.CFG DOS line ends (CR LF), after "give it DOS line
// ends (CR LF), ".
std::string LineEndAdvice();
// A drive map entry for `letter` (upper case) to show as an example.
std::string DriveMapExample(char letter);

}  // namespace kestrano

#endif  // KESTRANO_TOOLS_KESTRANO_AREAS_HOST_CHECKS_H_
