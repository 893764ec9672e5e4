// A table written by a default run loads and plays back a recorded demo in a real engine.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "support/temp_dir.h"
#include "support/wad_builder.h"

namespace zyk::test {
namespace {

// Full path of the first executable among `candidates`, or "".
std::string FindExecutable(std::initializer_list<const char*> candidates) {
  for (const char* c : candidates) {
    if (access(c, X_OK) == 0) return c;
  }
  return "";
}

std::string ReadText(const std::string& path) {
  const Bytes bytes = ReadFile(path);
  return std::string(bytes.begin(), bytes.end());
}

// Rebuilds, with the default settings, the REJECT of the level that the
// IWAD's first demo plays, then times the demo in the engine (no drawing,
// no sound, under a private X server). The engine reads every REJECT byte
// of the level while monsters look for the player; the demo must run to its
// last tic.
// True when the engine's log holds "timed N gametics in M realtics", the
// line it prints once a timed demo has played to its end.
bool ReportsTimedDemo(const std::string& log) {
  auto number = [&](std::size_t& at) {
    const std::size_t start = at;
    while (at < log.size() && log[at] >= '0' && log[at] <= '9') ++at;
    return at > start;
  };
  for (std::size_t at = log.find("timed "); at != std::string::npos;
       at = log.find("timed ", at + 1)) {
    std::size_t p = at + 6;
    if (!number(p) || log.compare(p, 13, " gametics in ") != 0) continue;
    p += 13;
    if (number(p) && log.compare(p, 9, " realtics") == 0) return true;
  }
  return false;
}

TEST(DemoPlaybackTest, FirstDemoOfFreedoom2PlaysToItsEndWithTheRebuiltTable) {
  const std::string source = FreedoomWad("freedoom2.wad");
  const std::string engine =
      FindExecutable({"/usr/games/chocolate-doom", "/usr/bin/chocolate-doom"});
  const std::string xvfbRun = FindExecutable({"/usr/bin/xvfb-run"});
  const std::string xauth = FindExecutable({"/usr/bin/xauth"});  // xvfb-run needs it
  if (source.empty() || engine.empty() || xvfbRun.empty() || xauth.empty()) {
    GTEST_SKIP() << "needs freedoom2.wad, chocolate-doom, xvfb-run and xauth";
  }

  TempDir dir;
  const Bytes original = ReadFile(source);
  WriteFile(dir.File("freedoom2.wad"), original);

  // A demo starts with its version, skill, episode and map (versions 1.4 on).
  const LumpView demo = FindLump(original, "DEMO1");
  ASSERT_GE(demo.size, 4);
  ASSERT_GE(original[demo.pos], 104);
  const int map = original[demo.pos + 3];
  char level[8];
  std::snprintf(level, sizeof level, "MAP%02d", map);

  const RunResult run = RunZyk({"freedoom2.wad", std::string("-") + level, "-nomap"}, dir.path());
  ASSERT_EQ(run.status, 0) << run.output;
  const Bytes rebuilt = ReadFile(dir.File("freedoom2.wad"));
  const LumpView before = FindLump(original, "REJECT", level);
  const LumpView after = FindLump(rebuilt, "REJECT", level);
  ASSERT_EQ(after.size, before.size);
  EXPECT_NE(Bytes(rebuilt.begin() + after.pos, rebuilt.begin() + after.pos + after.size),
            Bytes(original.begin() + before.pos, original.begin() + before.pos + before.size))
      << "the run left the table as it was";

  // The engine keeps its configuration under HOME; keep it in the directory.
  std::ostringstream command;
  command << "cd '" << dir.path() << "' && HOME='" << dir.path() << "' XDG_DATA_HOME='"
          << dir.path() << "' timeout 300 '" << xvfbRun << "' -a '" << engine
          << "' -iwad freedoom2.wad -timedemo demo1 -nodraw -nogui -nosound"
          << " </dev/null >engine.log 2>&1";
  // The engine ends a timed demo through its error exit, so its status says nothing.
  (void)std::system(command.str().c_str());
  const std::string log = ReadText(dir.File("engine.log"));
  EXPECT_TRUE(ReportsTimedDemo(log)) << log;
}

}  // namespace
}  // namespace zyk::test
