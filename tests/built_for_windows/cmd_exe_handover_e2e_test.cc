// The hand-over of a line to the real cmd.exe: the sysop's command acts as
// written, and the list-file name reaches the command as one literal word,
// both for a program (which splits its command line by the C runtime's
// rules) and for cmd.exe's own TYPE (which reads the name itself).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/common/cmd_command.h"

namespace kestrano {
namespace {

// The names and lines of these tests are ASCII.
std::wstring Widened(std::string_view bytes) {
  return std::wstring(bytes.begin(), bytes.end());
}

std::wstring ModuleDirectory() {
  std::vector<wchar_t> path(32768);
  DWORD size = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  std::wstring directory(path.data(), size);
  return directory.substr(0, directory.rfind(L'\\') + 1);
}

std::string Interpreter() {
  char value[32768];
  DWORD size = GetEnvironmentVariableA("COMSPEC", value, sizeof value);
  if (size > 0 && size < sizeof value) return value;
  return "C:\\windows\\system32\\cmd.exe";
}

struct Ran {
  DWORD exit_code = 0;
  std::string output;  // standard output and standard error, CR LF dropped to LF
};

// Hands `line` to cmd.exe in `directory` as the program would, and gathers
// what it prints.
Ran RunThroughCmd(const std::string& line, size_t literal_from,
                  const std::wstring& directory) {
  Ran ran;
  std::string interpreter = Interpreter();
  CmdCommandLine command = BuildCmdCommandLine(interpreter, line, literal_from);
  EXPECT_TRUE(command.built) << command.refusal;
  if (!command.built) return ran;

  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE read_end = nullptr, write_end = nullptr;
  EXPECT_TRUE(CreatePipe(&read_end, &write_end, &inherit, 0));
  SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = write_end;
  startup.hStdError = write_end;
  PROCESS_INFORMATION process{};
  std::wstring application = Widened(interpreter);
  std::wstring command_line = Widened(command.text);
  BOOL started = CreateProcessW(application.c_str(), command_line.data(), nullptr,
                                nullptr, TRUE, 0, nullptr, directory.c_str(),
                                &startup, &process);
  CloseHandle(write_end);
  EXPECT_TRUE(started) << "CreateProcessW: error " << GetLastError();
  if (started) {
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(read_end, buffer, sizeof buffer, &got, nullptr) && got > 0)
      for (DWORD i = 0; i < got; ++i)
        if (buffer[i] != '\r') ran.output += buffer[i];
    WaitForSingleObject(process.hProcess, INFINITE);
    GetExitCodeProcess(process.hProcess, &ran.exit_code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  CloseHandle(read_end);
  return ran;
}

const char* const kNames[] = {
    "FILES.BBS", "A B.LST", "A  B", " LEAD", "A&B", "A^B", "(X)", "X)",
    "!PATH!", "%PATH%", "%", "%%", "50%", "A%%B", "%CD%", "%=C:%",
    "A%PATH:~0,3%B", "%A&B%", ",;=", "A+B", "FILES~1.BBS", "'`[]{}", "A\\%B",
    "DIR\\", "A B\\",
};

TEST(CmdExeHandoverTest, ProgramGetsTheListFileNameAsOneArgument) {
  for (std::string name : kNames) {
    std::string head = "print_args.exe ";
    Ran ran = RunThroughCmd(head + name, head.size(), ModuleDirectory());
    EXPECT_EQ(ran.exit_code, 0u) << name;
    EXPECT_EQ(ran.output, "argc=1\n[" + name + "]\n") << name;
  }
}

TEST(CmdExeHandoverTest, TypeOpensTheFileTheListFileNameNames) {
  wchar_t temp[MAX_PATH + 1];
  ASSERT_GT(GetTempPathW(MAX_PATH + 1, temp), 0u);
  std::wstring directory = std::wstring(temp) + L"kestrano-cmd-" +
                           std::to_wstring(GetCurrentProcessId()) + L"\\";
  ASSERT_TRUE(CreateDirectoryW(directory.c_str(), nullptr));
  std::vector<std::wstring> made;
  for (std::string name : kNames) {
    if (name.find('\\') != std::string::npos) continue;  // not a file's name
    std::wstring path = directory + Widened(name);
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr,
                              CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << name;
    made.push_back(path);
    std::string content = "content of [" + name + "]\r\n";
    DWORD written = 0;
    WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
    CloseHandle(file);

    std::string head = "TYPE ";
    Ran ran = RunThroughCmd(head + name, head.size(), directory);
    EXPECT_EQ(ran.exit_code, 0u) << name;
    EXPECT_NE(ran.output.find("content of [" + name + "]\n"), std::string::npos)
        << name << ": " << ran.output;
  }
  for (const std::wstring& path : made) DeleteFileW(path.c_str());
  RemoveDirectoryW(directory.c_str());
}

// The sysop's part is cmd.exe's to read: its variables are expanded and its
// & separates commands, while the name after it stays literal.
TEST(CmdExeHandoverTest, SysopsCommandActsAsWritten) {
  ASSERT_TRUE(SetEnvironmentVariableW(L"KESTRANO_PROBE", L"probe"));
  struct Case {
    std::string head;
    std::string name;
    std::string output;
  } cases[] = {
      {"print_args.exe %KESTRANO_PROBE% ", "%KESTRANO_PROBE%",
       "argc=2\n[probe]\n[%KESTRANO_PROBE%]\n"},
      {"echo first& print_args.exe ", "A&B", "first\nargc=1\n[A&B]\n"},
      {"print_args.exe \"open ", "%KESTRANO_PROBE%&B",
       "argc=1\n[open %KESTRANO_PROBE%&B]\n"},
      {"print_args.exe %KESTRANO_PROBE ", "%PATH%",
       "argc=2\n[%KESTRANO_PROBE]\n[%PATH%]\n"},
  };
  for (const Case& c : cases) {
    Ran ran = RunThroughCmd(c.head + c.name, c.head.size(), ModuleDirectory());
    EXPECT_EQ(ran.output, c.output) << c.head << c.name;
  }
}

}  // namespace
}  // namespace kestrano
