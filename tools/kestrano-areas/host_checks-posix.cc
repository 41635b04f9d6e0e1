/*
 * Answers the lister's questions about the host on a POSIX system, with stat, access, realpath and
 * confstr for the file and path checks and fixed answers for the rest. No state is kept between
 * calls, so each file check tells how things stand at that moment. Here a COMSPEC is judged only
 * by whether it can be run.
 */
#include "kestrano-areas/host_checks.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace kestrano {

// False also when a directory on the way cannot be searched, since stat fails then too.
bool PathExists(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0;
}

bool PathIsDirectory(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The regular-file test is needed because access grants X_OK on a directory that may be searched.
bool PathIsRunnable(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
         access(path.c_str(), X_OK) == 0;
}

std::optional<std::string> RealPath(const std::string& path) {
  char* real = realpath(path.c_str(), nullptr);
  if (real == nullptr) return std::nullopt;
  // realpath allocated the buffer, so it is copied before being freed.
  std::string result = real;
  std::free(real);
  return result;
}

bool CommandsGoToTheShell() { return true; }

std::string ShellDefaultPath() {
  // The size counts the closing NUL: for "/bin:/usr/bin" it is 14, and the resize below leaves 13.
  // Zero means no value and gives an empty text.
  size_t size = confstr(_CS_PATH, nullptr, 0);
  std::string standard(size, '\0');
  if (size > 0) confstr(_CS_PATH, standard.data(), size);
  standard.resize(size > 0 ? size - 1 : 0);
  return standard;
}

std::optional<std::string> WhyNoInterpreter(const std::string& path) {
  if (PathIsRunnable(path)) return std::nullopt;
  return std::string("a file that cannot be run (a directory, or no execute"
                     " permission): no command could be started");
}

std::optional<std::string> DefaultInterpreter() { return std::nullopt; }

std::string InterpreterCall() { return "COMSPEC /C line"; }

std::optional<std::string> HandOverRefusal(const std::optional<std::string>&,
                                           const std::string&, size_t) {
  // The line goes to COMSPEC exactly as built, or to /bin/sh with the
  // list-file name as a parameter: nothing is refused.
  return std::nullopt;
}

std::string ComspecAdvice() {
  return "unset COMSPEC (kestrano then runs each line through /bin/sh"
         " itself) or name a program that takes /C and a command line";
}

// The pattern takes in carriage returns already there, so a line ending in CR LF keeps just one.
std::string LineEndAdvice() {
  return "for example with sed -i 's/\\r*$/\\r/' KESTRANO.CFG";
}

std::string DriveMapExample(char letter) {
  return std::string(1, letter) + "=/mnt/" +
         static_cast<char>(letter - 'A' + 'a');
}

}  // namespace kestrano
