// What every system's Platform does, tried on the real one from its
// factory: files opened and read at an offset, what is no regular file
// refused, drive changes and CD that last for the later lines, DEL, a
// command's exit status and the environment it gets.  Whatever the host
// must prepare is in support/contract_host.h.  The cases of files and
// drives hold for MemoryPlatform too, the program's own DOS platform over
// files in memory, and are tried on it; the cases of commands that start
// a program are the real platform's alone.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "dos/host_path.h"
#include "platform/platform.h"
#include "support/contract_host.h"
#include "support/memory_platform.h"

namespace kestrano {
namespace {

// Where a contract case runs: a platform, and the files of its drives C
// and D, which are fresh and empty; C's root is the working directory.
class ContractSetting {
 public:
  virtual ~ContractSetting() = default;
  virtual std::unique_ptr<Platform> MakePlatform() = 0;
  // Writes a file at `relative` ('/'-separated) on `drive`, with the
  // directories that lead to it.
  virtual void Write(char drive, const std::string& relative, const std::string& bytes) = 0;
  virtual void MakeDirectory(char drive, const std::string& relative) = 0;
  virtual bool Exists(char drive, const std::string& relative) = 0;
  // A file's text, its lines ended by LF (an interpreter may write CR LF).
  virtual std::string Read(char drive, const std::string& relative) = 0;
  // A DOS path the platform reaches that names a device.
  virtual std::string DeviceDosPath() = 0;
  // Makes a FIFO at `relative` on `drive`; false when there is none.
  virtual bool MakeFifo(char drive, const std::string& relative) = 0;
  // Whether two names that differ only in case are one file.
  virtual bool NamesAreCaseBlind() = 0;
  // Whether DEL is carried out by the program itself.
  virtual bool DeleteIsTheProgramsOwn() = 0;
  // Whether a command line that is no built-in starts a program.
  virtual bool StartsPrograms() = 0;
};

// The real platform of this system, as the program makes it.
class RealSetting : public ContractSetting {
 public:
  std::unique_ptr<Platform> MakePlatform() override {
    static char name[] = "kestrano";
    static char* argv[] = {name, nullptr};
    return kestrano::MakePlatform(1, argv);
  }
  void Write(char drive, const std::string& relative, const std::string& bytes) override {
    std::filesystem::path path = Path(drive, relative);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  void MakeDirectory(char drive, const std::string& relative) override {
    std::filesystem::create_directories(Path(drive, relative));
  }
  bool Exists(char drive, const std::string& relative) override {
    return std::filesystem::exists(Path(drive, relative));
  }
  std::string Read(char drive, const std::string& relative) override {
    std::ifstream in(Path(drive, relative), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::string text = bytes.str();
    std::erase(text, '\r');
    return text;
  }
  std::string DeviceDosPath() override { return kestrano::DeviceDosPath(); }
  bool MakeFifo(char drive, const std::string& relative) override {
    return kestrano::MakeFifo(Path(drive, relative));
  }
  bool NamesAreCaseBlind() override { return HostNamesAreCaseBlind(); }
  bool DeleteIsTheProgramsOwn() override { return kestrano::DeleteIsTheProgramsOwn(); }
  bool StartsPrograms() override { return true; }

 private:
  std::filesystem::path Path(char drive, const std::string& relative) const {
    return drives_.Root(drive) / relative;
  }

  ContractDrives drives_;  // before the platform, which it outlives
};

// MemoryPlatform, its drives C and D at /c and /d, and N at /dev, which
// holds a device; under "C:/" where the host's paths are Windows paths.
class MemorySetting : public ContractSetting {
 public:
  MemorySetting() {
    pending_.AddDirectory(Root() + "c");
    pending_.AddDirectory(Root() + "d");
    pending_.AddDirectory(Root() + "dev");
    pending_.others.insert(Root() + "dev/NULL");
    pending_.cwd = Root() + "c";
  }
  std::unique_ptr<Platform> MakePlatform() override {
    std::string map = "C=" + Root() + "c;D=" + Root() + "d;N=" + Root() + "dev";
    auto platform = std::make_unique<MemoryPlatform>(std::move(pending_), map);
    platform_ = platform.get();
    return platform;
  }
  void Write(char drive, const std::string& relative, const std::string& bytes) override {
    files().AddFile(Path(drive, relative), bytes);
  }
  void MakeDirectory(char drive, const std::string& relative) override {
    files().AddDirectory(Path(drive, relative));
  }
  bool Exists(char drive, const std::string& relative) override {
    return files().KindOf(Path(drive, relative)) != HostKind::kMissing;
  }
  std::string Read(char drive, const std::string& relative) override {
    auto it = files().files.find(Path(drive, relative));
    return it == files().files.end() ? "" : it->second.bytes;
  }
  std::string DeviceDosPath() override { return "N:\\NULL"; }
  bool MakeFifo(char drive, const std::string& relative) override {
    files().others.insert(Path(drive, relative));
    return true;
  }
  bool NamesAreCaseBlind() override { return false; }
  bool DeleteIsTheProgramsOwn() override { return true; }
  bool StartsPrograms() override { return false; }

 private:
  static std::string Root() { return IsAbsoluteHostPath("/") ? "/" : "C:/"; }
  static std::string Path(char drive, const std::string& relative) {
    return Root() + (drive == 'D' ? "d/" : "c/") + relative;
  }
  // The platform's files once it is made, and until then those it will get.
  MemoryHostFiles& files() { return platform_ != nullptr ? platform_->host() : pending_; }

  MemoryHostFiles pending_;
  MemoryPlatform* platform_ = nullptr;  // owned by the test
};

struct ContractPlatform {
  const char* name;
  std::unique_ptr<ContractSetting> (*make)();
};

void PrintTo(const ContractPlatform& platform, std::ostream* out) { *out << platform.name; }

const ContractPlatform kReal{"Real", [] {
                               return std::unique_ptr<ContractSetting>(new RealSetting);
                             }};
const ContractPlatform kMemory{"Memory", [] {
                                 return std::unique_ptr<ContractSetting>(new MemorySetting);
                               }};

class PlatformContractTest : public ::testing::TestWithParam<ContractPlatform> {
 protected:
  // Made on first use, so that a test may prepare the environment first.
  Platform& platform() {
    if (!platform_) platform_ = setting_->MakePlatform();
    return *platform_;
  }

  void Write(char drive, const std::string& relative, const std::string& bytes) const {
    setting_->Write(drive, relative, bytes);
  }
  void MakeDirectory(char drive, const std::string& relative) const {
    setting_->MakeDirectory(drive, relative);
  }
  bool Exists(char drive, const std::string& relative) const {
    return setting_->Exists(drive, relative);
  }
  std::string Read(char drive, const std::string& relative) const {
    return setting_->Read(drive, relative);
  }
  std::string DeviceDosPath() const { return setting_->DeviceDosPath(); }
  bool MakeFifo(char drive, const std::string& relative) const {
    return setting_->MakeFifo(drive, relative);
  }
  bool HostNamesAreCaseBlind() const { return setting_->NamesAreCaseBlind(); }
  bool DeleteIsTheProgramsOwn() const { return setting_->DeleteIsTheProgramsOwn(); }
  bool StartsPrograms() const { return setting_->StartsPrograms(); }

  // Hands `line` over, which must work.
  CommandOutcome Run(const std::string& line, const AreaFacts* area = nullptr) {
    CommandOutcome outcome;
    std::string error;
    EXPECT_TRUE(platform().RunCommand({line, std::string::npos, area}, &outcome, &error))
        << line << ": " << error;
    return outcome;
  }
  // What CD alone shows.
  std::string Shown() { return Run("CD").shown; }
  // The bytes of a DOS path, or nullopt when it is refused.
  std::optional<std::string> Contents(const std::string& dos_path) {
    std::string error;
    std::unique_ptr<ReadOnlyFile> file = platform().OpenForReading(dos_path, &error);
    if (!file) return std::nullopt;
    char buffer[64];
    std::optional<size_t> got = file->ReadAt(0, buffer, sizeof buffer);
    return got ? std::optional<std::string>(std::string(buffer, *got)) : std::nullopt;
  }

  std::unique_ptr<ContractSetting> setting_ = GetParam().make();
  std::unique_ptr<Platform> platform_;
};

// The cases of commands that start a program: the real platform's alone.
using CommandContractTest = PlatformContractTest;

std::string PlatformName(const ::testing::TestParamInfo<ContractPlatform>& info) {
  return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Each, PlatformContractTest, ::testing::Values(kReal, kMemory),
                         PlatformName);
INSTANTIATE_TEST_SUITE_P(Real, CommandContractTest, ::testing::Values(kReal), PlatformName);

TEST_P(PlatformContractTest, FileIsReadAtAnOffsetAndItsEndReadsAsNoBytes) {
  Write('C', "BBS/MWORK/FAREA.DAT", "0123456789");
  std::string error;
  std::unique_ptr<ReadOnlyFile> file =
      platform().OpenForReading("C:\\BBS\\MWORK\\FAREA.DAT", &error);
  ASSERT_NE(file, nullptr) << error;
  EXPECT_EQ(file->Length(), 10u);
  struct Case {
    uint64_t offset;
    const char* bytes;
  };
  const Case cases[] = {{0, "0123"}, {3, "3456"}, {8, "89"}, {10, ""}, {1u << 20, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    char buffer[4] = {};
    std::optional<size_t> got = file->ReadAt(c.offset, buffer, sizeof buffer);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(std::string(buffer, *got), c.bytes);
  }
}

TEST_P(PlatformContractTest, NamesAreTakenAsWrittenFirstThenCaseBlind) {
  Write('C', "BBS/MWORK/FAREA.DAT", "database");
  struct Case {
    const char* dos_path;
    const char* bytes;
  };
  std::vector<Case> cases = {
      {"C:\\BBS\\MWORK\\FAREA.DAT", "database"},
      {"c:\\bbs\\mwork\\farea.dat", "database"},
      {"C:/BBS/MWORK/FAREA.DAT", "database"},
      {"BBS\\MWORK\\FAREA.DAT", "database"},  // the current drive's directory
      {"\\BBS\\.\\MWORK\\..\\MWORK\\FAREA.DAT", "database"},
  };
  // Two spellings of one name, where the host keeps them apart.
  if (!HostNamesAreCaseBlind()) {
    Write('C', "BBS/LIST", "upper");
    Write('C', "BBS/list", "lower");
    cases.push_back({"C:\\BBS\\list", "lower"});
    cases.push_back({"C:\\BBS\\LIST", "upper"});
    cases.push_back({"C:\\BBS\\List", "upper"});  // the first in byte order
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dos_path);
    EXPECT_EQ(Contents(c.dos_path), c.bytes);
  }
}

TEST_P(PlatformContractTest, WhatIsNoRegularFileIsRefusedLikeAMissingFileAtOnce) {
  MakeDirectory('C', "SUB");
  Write('C', "FILE.TXT", "text");
  std::vector<std::string> refused = {"C:\\NONE.DAT", "C:\\SUB", "C:\\SUB\\", "Q:\\FILE.TXT",
                                      DeviceDosPath()};
  if (MakeFifo('C', "PIPE")) refused.push_back("C:\\PIPE");
  for (const std::string& dos_path : refused) {
    SCOPED_TRACE(dos_path);
    auto start = std::chrono::steady_clock::now();
    std::string error;
    EXPECT_EQ(platform().OpenForReading(dos_path, &error), nullptr);
    EXPECT_NE(error, "");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  }
  EXPECT_TRUE(platform().IsDirectory("C:\\SUB"));
  EXPECT_TRUE(platform().IsDirectory("c:\\sub"));
  EXPECT_FALSE(platform().IsDirectory("C:\\FILE.TXT"));
  EXPECT_FALSE(platform().IsDirectory("C:\\NONE"));
}

TEST_P(PlatformContractTest, DriveChangesAndCdLastForTheLaterLines) {
  MakeDirectory('C', "BBS");
  MakeDirectory('D', "SUB/DEEP");
  struct Step {
    const char* line;
    char drive;         // the current drive after it
    const char* shown;  // what CD then shows
    // What it shows where the host's names are case-blind, if other: a
    // name that exists as written is taken as written.
    const char* shown_case_blind = nullptr;
  };
  const Step steps[] = {
      {"CD", 'C', "C:\\"},
      {"D:", 'D', "D:\\"},
      {"CD SUB", 'D', "D:\\SUB"},
      {"cd deep", 'D', "D:\\SUB\\DEEP", "D:\\SUB\\deep"},
      {"CD ..", 'D', "D:\\SUB"},
      {"c:", 'C', "C:\\"},
      {"CHDIR \\BBS", 'C', "C:\\BBS"},
      {"CD D:\\", 'C', "C:\\BBS"},  // another drive's directory, not the drive
      {"D:", 'D', "D:\\"},
      {"CD C:", 'D', "D:\\"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.line);
    Run(step.line);
    EXPECT_EQ(platform().CurrentDrive(), step.drive);
    EXPECT_EQ(Shown(), HostNamesAreCaseBlind() && step.shown_case_blind != nullptr
                           ? step.shown_case_blind
                           : step.shown);
  }
  EXPECT_EQ(Run("CD C:").shown, "C:\\BBS");
  if (!StartsPrograms()) return;
  // A command runs in the current drive's current directory.
  Run("CD SUB");
  Run(LineWritingVariables({"KESTRANO_AREA"}, "HERE.TXT"));
  EXPECT_TRUE(Exists('D', "SUB/HERE.TXT"));
  Run("C:");
  Run(LineWritingVariables({"KESTRANO_AREA"}, "HERE.TXT"));
  EXPECT_TRUE(Exists('C', "BBS/HERE.TXT"));
  // Bare names open where the lines have gone.
  EXPECT_TRUE(Contents("HERE.TXT").has_value());
}

TEST_P(PlatformContractTest, ChangesThatCannotBeMadeFailAndChangeNothing) {
  MakeDirectory('C', "BBS");
  Write('C', "FILE.TXT", "text");
  Run("CD BBS");
  for (const char* line : {"Q:", "CD NOWHERE", "CD \\FILE.TXT", "CD Q:\\BBS"}) {
    SCOPED_TRACE(line);
    CommandOutcome outcome;
    std::string error;
    EXPECT_FALSE(platform().RunCommand({line, std::string::npos, nullptr}, &outcome, &error));
    EXPECT_NE(error, "");
    EXPECT_EQ(platform().CurrentDrive(), 'C');
    EXPECT_EQ(Shown(), "C:\\BBS");
  }
}

TEST_P(PlatformContractTest, DelRemovesTheFileItNamesAndNothingElse) {
  Write('C', "A/FILES.BK$", "backup");
  Write('C', "B/files.bk$", "backup");
  Write('C', "C/KEEP.TXT", "list");
  MakeDirectory('C', "D/FILES.BK$");
  struct Case {
    const char* directory;
    const char* line;
    const char* gone;  // nullptr: nothing is
  };
  const Case cases[] = {
      {"\\A", "DEL FILES.BK$", "A/FILES.BK$"},
      {"\\B", "erase FILES.BK$", "B/files.bk$"},
      {"\\C", "DEL FILES.BK$", nullptr},   // none there
      {"\\D", "DEL FILES.BK$", nullptr},   // a directory
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // What the interpreter's own DEL does to a directory is its own.
    if (!DeleteIsTheProgramsOwn() && std::string(c.directory) == "\\D") continue;
    Run(std::string("CD ") + c.directory);
    CommandOutcome outcome = Run(c.line);
    EXPECT_EQ(outcome.started_program, !DeleteIsTheProgramsOwn());
    EXPECT_TRUE(outcome.Succeeded());
    if (c.gone != nullptr) {
      EXPECT_FALSE(Exists('C', c.gone));
    }
  }
  EXPECT_TRUE(Exists('C', "C/KEEP.TXT"));
  EXPECT_TRUE(Exists('C', "D/FILES.BK$"));
}

TEST_P(PlatformContractTest, AConfiguredDelDeletesNoNameWithAPath) {
  // DEL as a configured command gets the list-file name as its one
  // argument; a path there is refused, and nothing is deleted.
  // Where DEL goes to the interpreter, the run keeps such names from it.
  if (!DeleteIsTheProgramsOwn()) return;
  Write('C', "A/KEEP.TXT", "keep");
  MakeDirectory('C', "B");
  Run("CD \\B");
  for (const std::string name : {"..\\A\\KEEP.TXT", "C:\\A\\KEEP.TXT", "..", ""}) {
    SCOPED_TRACE(name);
    std::string line = "DEL " + name;
    CommandOutcome outcome;
    std::string error;
    EXPECT_FALSE(platform().RunCommand({line, 4, nullptr}, &outcome, &error));
    EXPECT_NE(error.find("not deleted"), std::string::npos) << error;
  }
  EXPECT_TRUE(Exists('C', "A/KEEP.TXT"));
}

TEST_P(CommandContractTest, ACommandsExitStatusIsInItsOutcome) {
  for (int status : {0, 3, 255}) {
    SCOPED_TRACE(status);
    CommandOutcome outcome = Run(LineExitingWith(status));
    EXPECT_TRUE(outcome.started_program);
    EXPECT_EQ(outcome.exit_status, status);
    EXPECT_EQ(outcome.signal_number, 0);
    EXPECT_EQ(outcome.Succeeded(), status == 0);
  }
}

TEST_P(CommandContractTest, ACommandGetsTheEnvironmentOfItsAreaOnly) {
  // Entries of an area the program was given itself are never passed on;
  // the rest of its environment is.
  SetEnvironment("KESTRANO_AREA", "99");
  SetEnvironment("KESTRANO_CONTRACT", "passed on");
  platform();
  SetEnvironment("KESTRANO_AREA", std::nullopt);
  SetEnvironment("KESTRANO_CONTRACT", std::nullopt);
  const std::vector<std::string> names = {"KESTRANO_AREA", "KESTRANO_AREA_NAME",
                                          "KESTRANO_AREA_PATH", "KESTRANO_LIST_FILE",
                                          "KESTRANO_CONTRACT"};
  const AreaFacts seven{7, "Seven Seas", "C:\\FILES\\SEVEN", "-LIST.TXT"};
  const AreaFacts eight{8, "Eight", "D:\\EIGHT", "FILES.BBS"};
  struct Case {
    const AreaFacts* area;
    const char* seen;
  };
  const Case cases[] = {
      {&seven, "7\nSeven Seas\nC:\\FILES\\SEVEN\n-LIST.TXT\npassed on\n"},
      {nullptr, "(unset)\n(unset)\n(unset)\n(unset)\npassed on\n"},
      {&eight, "8\nEight\nD:\\EIGHT\nFILES.BBS\npassed on\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.area != nullptr ? c.area->name : "no area");
    Run(LineWritingVariables(names, "ENV.TXT"), c.area);
    EXPECT_EQ(Read('C', "ENV.TXT"), c.seen);
  }
}

}  // namespace
}  // namespace kestrano
