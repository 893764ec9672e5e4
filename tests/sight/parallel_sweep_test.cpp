// Whole runs with the sweep on one thread and on several: the same WAD, report
// file and console bytes; and Ctrl-C during a parallel sweep.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"
#include "support/wad_builder.h"

namespace zyk::sight {
namespace {

using zyk::test::Bytes;

struct Outcome {
  zyk::test::RunResult run;
  Bytes wad;
  Bytes report;
};

// Runs zyk in a fresh directory on a copy of `wad` (as in.wad, with the
// option file in.REJ when `options` is not empty) with ZYK_THREADS=threads.
Outcome RunWith(const std::string& wad, const std::string& options,
                const std::vector<std::string>& args, int threads) {
  zyk::test::TempDir dir;
  zyk::test::WriteFile(dir.File("in.wad"), zyk::test::ReadFile(wad));
  if (!options.empty())
    zyk::test::WriteFile(dir.File("in.REJ"), Bytes(options.begin(), options.end()));
  std::vector<std::string> all = {"in.wad", "out.wad", "-nomap"};
  all.insert(all.end(), args.begin(), args.end());
  Outcome outcome;
  outcome.run = zyk::test::RunZyk(all, dir.path(), {"ZYK_THREADS=" + std::to_string(threads)});
  // The console names the files by their full paths.
  for (std::size_t at; (at = outcome.run.output.find(dir.path())) != std::string::npos;) {
    outcome.run.output.replace(at, dir.path().size(), "DIR");
  }
  outcome.wad = zyk::test::ReadFile(dir.File("out.wad"));
  if (access(dir.File("in.RPT").c_str(), F_OK) == 0)
    outcome.report = zyk::test::ReadFile(dir.File("in.RPT"));
  return outcome;
}

TEST(ParallelSweepTest, SameBytesAsTheSingleThreadedSweep) {
  struct Case {
    const char* wad;
    std::string options;
    std::vector<std::string> args;
  };
  const Case cases[] = {
      // Report lines in sector order, and pruning by what finished sectors reached.
      {"freedoom2.wad", "REPORT 4\r\n", {"-MAP20", "-perfect"}},
      // Merged groups, and limits that stop paths (no reach sets then).
      {"freedoom1.wad", "", {"-E1M1", "-length", "4", "-distance", "1500"}},
      {"freedm.wad", "REPORT 3\r\n", {"-MAP24", "-perfect", "-door", "2"}},
  };
  int ran = 0;
  for (const Case& c : cases) {
    const std::string wad = zyk::test::FreedoomWad(c.wad);
    if (wad.empty()) continue;
    ++ran;
    SCOPED_TRACE(std::string(c.wad) + " " + c.args[0]);
    const Outcome one = RunWith(wad, c.options, c.args, 1);
    const Outcome two = RunWith(wad, c.options, c.args, 2);
    const Outcome three = RunWith(wad, c.options, c.args, 3);
    ASSERT_EQ(one.run.status, 0) << one.run.output;
    for (const Outcome* other : {&two, &three}) {
      EXPECT_EQ(other->run.status, 0);
      EXPECT_TRUE(other->run.output == one.run.output) << "console bytes differ";
      EXPECT_TRUE(other->wad == one.wad) << "written WAD differs";
      EXPECT_TRUE(other->report == one.report) << "report file differs";
    }
    EXPECT_EQ(one.report.empty(), c.options.empty());
  }
  if (ran == 0) GTEST_SKIP() << "Freedoom is not installed";
}

TEST(ParallelSweepTest, CtrlCStopsTheWorkersAndLeavesTheWadAlone) {
  const std::string wad = zyk::test::FreedoomWad("freedoom2.wad");
  if (wad.empty()) GTEST_SKIP() << "Freedoom is not installed";
  zyk::test::TempDir dir;
  const Bytes input = zyk::test::ReadFile(wad);
  zyk::test::WriteFile(dir.File("in.wad"), input);
  setenv("ZYK_THREADS", "2", 1);
  const int pid = zyk::test::StartZyk({"in.wad", "-MAP12", "-perfect", "-nomap"}, dir.path());
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  kill(pid, SIGINT);
  int status = 0;
  const auto start = std::chrono::steady_clock::now();
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() - start > std::chrono::seconds(60)) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      FAIL() << "zyk did not stop within 60 s of SIGINT";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 130);
  EXPECT_TRUE(zyk::test::ReadFile(dir.File("in.wad")) == input);
}

}  // namespace
}  // namespace zyk::sight
