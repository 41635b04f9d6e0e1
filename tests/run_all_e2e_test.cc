// tests/run-all, the one command that sets up and runs every test, run by a
// real shell with stand-ins for the commands it drives: dpkg-query (which
// packages are there), id (root or not), sudo, apt-get, cmake and ctest.
// Each stand-in logs how it was called, so that what the script would have
// installed, configured and run can be read back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "support/temp_board.h"

namespace kestrano {
namespace {

// The stand-ins, each logging "name arguments" to $FAKE_LOG.
const char kDpkgQuery[] =
    "#!/bin/sh\n"
    "echo \"dpkg-query $*\" >> \"$FAKE_LOG\"\n"
    "for package; do :; done\n"  // the last argument
    "case \" $FAKE_MISSING \" in *\" $package \"*)\n"
    "  echo \"dpkg-query: no packages found matching $package\" >&2; exit 1;;\n"
    "esac\n"
    "printf 'install ok installed'\n";
const char kId[] =
    "#!/bin/sh\n"
    "[ \"$1\" = -u ] && echo \"$FAKE_UID\"\n";
const char kSudo[] =
    "#!/bin/sh\n"
    "echo \"sudo $*\" >> \"$FAKE_LOG\"\n"
    "exec \"$@\"\n";
const char kAptGet[] =
    "#!/bin/sh\n"
    "echo \"DEBIAN_FRONTEND=$DEBIAN_FRONTEND apt-get $*\" >> \"$FAKE_LOG\"\n"
    "exit \"${FAKE_APT_STATUS:-0}\"\n";
const char kCmake[] =
    "#!/bin/sh\n"
    "echo \"cmake $*\" >> \"$FAKE_LOG\"\n";
// ctest prints $FAKE_CTEST_OUTPUT, leaves $FAKE_CTEST_LASTLOG where ctest
// keeps the tests' output, and ends with $FAKE_CTEST_STATUS.
const char kCtest[] =
    "#!/bin/sh\n"
    "echo \"ctest $*\" >> \"$FAKE_LOG\"\n"
    "printf '%s' \"$FAKE_CTEST_OUTPUT\"\n"
    "mkdir -p \"$2/Testing/Temporary\"\n"
    "printf '%s' \"$FAKE_CTEST_LASTLOG\" > \"$2/Testing/Temporary/LastTest.log\"\n"
    "exit \"${FAKE_CTEST_STATUS:-0}\"\n";

const char kPassed[] = "100% tests passed, 0 tests failed out of 3\n";
const char kSkipped[] =
    "100% tests passed, 0 tests failed out of 3\n"
    "\n"
    "The following tests did not run:\n"
    "\t 7 - DrivesTest.Locked (Skipped)\n";
const char kSkipReason[] =
    "[ RUN      ] DrivesTest.Locked\n"
    "drives_test.cc:9: Skipped\n"
    "no way to lock it here\n"
    "[  SKIPPED ] DrivesTest.Locked (1 ms)\n";

class RunAllTest : public ::testing::Test {
 protected:
  RunAllTest() {
    bin_ = dir_.MakeDirectory("bin");
    build_ = dir_.path() + "/build";
    // Only the stand-ins and the plain tools the script uses are on PATH,
    // so that a sudo or apt-get of this machine is never reached.
    for (const char* tool :
         {"awk", "cat", "dirname", "env", "grep", "mkdir", "nproc", "rm", "sed", "tee"}) {
      std::string found = FindProgram(tool);
      if (found.empty()) missing_ += std::string(" ") + tool;
      symlink(found.c_str(), (bin_ + "/" + tool).c_str());
    }
    Fake("dpkg-query", kDpkgQuery);
    Fake("id", kId);
    Fake("apt-get", kAptGet);
    Fake("cmake", kCmake);
    Fake("ctest", kCtest);
  }

  void Fake(const std::string& name, const char* script) {
    dir_.WriteProgram("bin/" + name, script);
  }

  RunResult Run(const std::map<std::string, std::string>& settings,
                const std::vector<std::string>& args = {}) {
    RunOptions options;
    options.set = settings;
    options.set["PATH"] = bin_;
    options.set["FAKE_LOG"] = dir_.path() + "/log";
    options.set["KESTRANO_BUILD_DIR"] = build_;
    if (options.set.count("FAKE_UID") == 0) options.set["FAKE_UID"] = "0";
    options.unset = {"DEBIAN_FRONTEND", "SUDO_USER"};
    options.timeout_seconds = 20;
    return RunProgram(std::string(KESTRANO_SOURCE_DIR) + "/tests/run-all", args, options);
  }
  std::string Log() const { return dir_.Exists("log") ? dir_.Read("log") : ""; }

  // The configure, build and test steps, as logged.
  std::string BuildAndTest(const std::string& ctest_args = "") const {
    std::string source = KESTRANO_SOURCE_DIR;
    return "cmake -S " + source + " -B " + build_ + " -DKESTRANO_REQUIRE_TESTS=ON\n" +
           "cmake --build " + build_ + " -j" + Nproc() + "\n" + "ctest --test-dir " +
           build_ + " --output-on-failure --no-tests=error -j" + Nproc() + ctest_args +
           "\n";
  }
  // What nproc says here, as the script asks it.
  static std::string Nproc() {
    std::string out = RunProgram(FindProgram("nproc"), {}).out;
    return out.substr(0, out.find('\n'));
  }

  TempDir dir_;
  std::string bin_, build_, missing_;
};

// dpkg-query is asked about every package on the script's list.
std::string Queries(const std::string& log) {
  std::string queries;
  size_t at = 0;
  while ((at = log.find("dpkg-query -W", at)) != std::string::npos) {
    queries += log.substr(at, log.find('\n', at) + 1 - at);
    at = log.find('\n', at);
  }
  return queries;
}

TEST_F(RunAllTest, InstallsOnlyWhatIsMissingThroughSudoWhenNotRoot) {
  ASSERT_EQ(missing_, "") << "tools missing on this machine";
  const std::string update = "DEBIAN_FRONTEND=noninteractive apt-get update -q\n";
  const std::string install =
      "DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "
      "libvterm-dev strace\n";
  struct Case {
    const char* name;
    std::string missing;  // packages dpkg-query does not know
    std::string uid;
    bool sudo;            // a sudo on PATH
    int status;
    std::string after_queries;  // the log after the dpkg-query lines
    std::string message;        // in standard error
  } cases[] = {
      {"all there", "", "0", false, 0, "", "every package the tests need is installed"},
      {"all there, not root, no sudo", "", "1000", false, 0, "",
       "every package the tests need is installed"},
      {"two missing, root", "libvterm-dev strace", "0", false, 0, update + install,
       "installing: libvterm-dev strace"},
      {"two missing, through sudo", "libvterm-dev strace", "1000", true, 0,
       "sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q\n" + update +
           "sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "
           "--no-install-recommends libvterm-dev strace\n" + install,
       "installing: libvterm-dev strace"},
      {"missing, neither root nor sudo", "libvterm-dev", "1000", false, 1, "",
       "missing: libvterm-dev; installing them needs root or sudo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove((dir_.path() + "/log").c_str());
    std::remove((bin_ + "/sudo").c_str());
    if (c.sudo) Fake("sudo", kSudo);
    RunResult result = Run({{"FAKE_MISSING", c.missing},
                            {"FAKE_UID", c.uid},
                            {"FAKE_CTEST_OUTPUT", kPassed}});
    EXPECT_EQ(result.status, c.status) << result.err;
    EXPECT_NE(result.err.find("run-all: " + c.message + "\n"), std::string::npos) << result.err;
    std::string log = Log();
    std::string queries = Queries(log);
    // Every package of the list is asked about, the missing ones among them.
    EXPECT_NE(queries.find("dpkg-query -W -f=${Status} build-essential\n"), std::string::npos)
        << log;
    EXPECT_NE(queries.find(" libvterm-dev\n"), std::string::npos) << log;
    EXPECT_NE(queries.find(" libgtest-dev\n"), std::string::npos) << log;
    std::string rest = log.substr(queries.size());
    EXPECT_EQ(rest, c.after_queries + (c.status == 0 ? BuildAndTest() : "")) << log;
  }
}

TEST_F(RunAllTest, FailsWhenATestFailsOrDidNotRun) {
  ASSERT_EQ(missing_, "") << "tools missing on this machine";
  struct Case {
    const char* name;
    const char* output;
    const char* last_log;
    const char* ctest_status;
    int status;
    std::string message;
  } cases[] = {
      {"all passed", kPassed, "", "0", 0, "run-all: every test ran and passed\n"},
      {"a test failed", "50% tests passed\n", "", "8", 8, "run-all: failed"},
      {"a test skipped", kSkipped, kSkipReason, "0", 1,
       "drives_test.cc:9: Skipped\nno way to lock it here\n"
       "run-all: 1 test(s) did not run (listed above); every test must run here\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove((dir_.path() + "/log").c_str());
    RunResult result = Run({{"FAKE_CTEST_OUTPUT", c.output},
                            {"FAKE_CTEST_LASTLOG", c.last_log},
                            {"FAKE_CTEST_STATUS", c.ctest_status}},
                           {"-LE", "slow"});
    EXPECT_EQ(result.status, c.status) << result.err;
    // ctest's own output is shown as it comes, and kept.
    EXPECT_EQ(result.out.substr(0, std::string(c.output).size()), c.output);
    EXPECT_EQ(dir_.Read("build/Testing/run-all.log"), c.output);
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    std::string log = Log();
    EXPECT_EQ(log.substr(Queries(log).size()), BuildAndTest(" -LE slow")) << log;
  }
}

TEST_F(RunAllTest, StopsWhenTheInstallFails) {
  ASSERT_EQ(missing_, "") << "tools missing on this machine";
  RunResult result = Run({{"FAKE_MISSING", "cmake"}, {"FAKE_APT_STATUS", "100"}});
  EXPECT_NE(result.status, 0);
  EXPECT_EQ(Log().find("cmake -S"), std::string::npos) << Log();
}

}  // namespace
}  // namespace kestrano
