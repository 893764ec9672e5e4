// Faults during the save (a kill at chosen moments, a full disk) in the
// in-place, copy and relocating cases, for one level or several in one run,
// leave the target old or completely new.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#include "support/temp_dir.h"
#include "support/wad_builder.h"

namespace zyk::wad {
namespace {

using test::Bytes;
using test::TempDir;

// Ways to save: into the input or into a copy, with the old REJECT just
// large enough (written over) or empty (everything behind it moves), for one
// level or for two in one run (-all: both tables in one replacement).
struct SaveCase {
  const char* name;
  bool copy;
  bool relocate;
  bool twoLevels = false;
};
constexpr SaveCase kSaveCases[] = {
    {"in place", false, false},
    {"in place, relocating", false, true},
    {"copy", true, false},
    {"copy, relocating", true, true},
    {"in place, two levels, relocating", false, true, true},
    {"copy, two levels", true, false, true},
};

// A row of 40 rooms (and a second level of 30) and a large lump behind,
// so that the save takes long enough to be caught in the middle.
Bytes BigWad(const SaveCase& c, std::size_t padding) {
  test::WadBuilder wad;
  const int reject = c.relocate ? 0 : test::kFittingReject;
  wad.AddLevel("MAP01", test::RowOfRooms(40), reject);
  if (c.twoLevels) wad.AddLevel("MAP02", test::RowOfRooms(30), reject);
  wad.AddLump("PADDING", Bytes(padding, 3));
  return wad.Build();
}

std::vector<std::string> Args(const SaveCase& c, const std::string& output) {
  std::vector<std::string> args{"in.wad"};
  if (!output.empty()) args.push_back(output);
  args.push_back("-nomap");
  if (c.twoLevels) args.push_back("-all");
  return args;
}

std::string Target(const TempDir& dir, const SaveCase& c) {
  return dir.File(c.copy ? "out.wad" : "in.wad");
}

// The file the process `pid` holds open in `dir` that is neither in.wad
// nor out.wad: the new version being written (/proc/PID/fd/N), if any.
std::optional<std::string> NewVersionBeingWritten(int pid, const std::string& dir) {
  std::error_code ec;
  const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
  for (const auto& entry : std::filesystem::directory_iterator(fds, ec)) {
    const std::string link = std::filesystem::read_symlink(entry.path(), ec).string();
    if (ec || link.rfind(dir + "/", 0) != 0) continue;
    if (link == dir + "/in.wad" || link == dir + "/out.wad") continue;
    return entry.path().string();
  }
  return std::nullopt;
}

// Bytes already written into the file (allocated blocks: a relocating save
// sizes its file first, so the length alone says nothing).
std::int64_t BytesWritten(const std::string& procFd) {
  struct stat st {};
  if (stat(procFd.c_str(), &st) != 0) return -1;
  return static_cast<std::int64_t>(st.st_blocks) * 512;
}

void ExpectOnlyTheWadsLeft(const TempDir& dir, const std::string& context) {
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename();
    EXPECT_TRUE(name == "in.wad" || name == "out.wad") << context << ": left behind " << name;
  }
}

TEST(SaveFaultsTest, KillDuringTheSaveLeavesTheTargetOldOrNew) {
  TempDir dir;
  for (const SaveCase& c : kSaveCases) {
    const Bytes before = BigWad(c, 24 << 20);
    test::WriteFile(dir.File("in.wad"), before);
    ASSERT_EQ(test::RunZyk(Args(c, "new.wad"), dir.path()).status, 0) << c.name;
    const Bytes expected = test::ReadFile(dir.File("new.wad"));
    std::filesystem::remove(dir.File("new.wad"));
    ASSERT_EQ(expected.size() > before.size(), c.relocate) << c.name;

    // Kill once a tenth, half, nine tenths and all of the new file is
    // written (the last may land before or after the rename).
    int caught = 0;
    for (const int tenths : {1, 5, 9, 10}) {
      const std::string context =
          std::string(c.name) + ", kill at " + std::to_string(tenths) + "/10";
      test::WriteFile(dir.File("in.wad"), before);
      std::filesystem::remove(dir.File("out.wad"));
      const std::int64_t mark = static_cast<std::int64_t>(expected.size()) * tenths / 10 - 4096;
      const int pid = test::StartZyk(Args(c, c.copy ? "out.wad" : ""), dir.path());
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      bool killed = false;
      int status = 0;
      while (std::chrono::steady_clock::now() < deadline) {
        if (waitpid(pid, &status, WNOHANG) == pid) break;  // finished first
        const auto fd = NewVersionBeingWritten(pid, dir.path());
        if (fd && BytesWritten(*fd) >= mark) {
          kill(pid, SIGKILL);
          waitpid(pid, &status, 0);
          killed = true;
          break;
        }
      }
      if (!killed && waitpid(pid, &status, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        ADD_FAILURE() << context << ": the run neither saved nor finished in time";
      }
      caught += killed;
      const Bytes target = test::ReadFile(Target(dir, c));
      if (c.copy) {
        EXPECT_EQ(test::ReadFile(dir.File("in.wad")), before) << context;
        // The output was created empty by the command line.
        EXPECT_TRUE(target.empty() || target == expected) << context;
      } else {
        EXPECT_TRUE(target == before || target == expected) << context;
      }
      ExpectOnlyTheWadsLeft(dir, context);
    }
    EXPECT_GE(caught, 2) << c.name << ": too few kills landed during the save";
  }
}

TEST(SaveFaultsTest, FullDiskAtAnyPointLeavesTheTargetAlone) {
  TempDir dir;
  for (const SaveCase& c : kSaveCases) {
    const Bytes before = BigWad(c, 300000);
    test::WriteFile(dir.File("in.wad"), before);
    ASSERT_EQ(test::RunZyk(Args(c, "new.wad"), dir.path()).status, 0) << c.name;
    const std::size_t size = test::ReadFile(dir.File("new.wad")).size();
    std::filesystem::remove(dir.File("new.wad"));
    for (const std::size_t limit : {std::size_t{1}, size / 2, size - 1}) {
      const std::string context = std::string(c.name) + ", room for " + std::to_string(limit);
      test::WriteFile(dir.File("in.wad"), before);
      std::filesystem::remove(dir.File("out.wad"));
      const test::RunResult r = test::RunZykWithFileSizeLimit(Args(c, c.copy ? "out.wad" : ""),
                                                              dir.path(), static_cast<long>(limit));
      EXPECT_EQ(r.status, 1) << context << "\n" << r.output;
      EXPECT_TRUE(r.output.find("Error: unable to write the new version of " + Target(dir, c)) !=
                  std::string::npos)
          << context << "\n"
          << r.output;
      EXPECT_EQ(test::ReadFile(dir.File("in.wad")), before) << context;
      if (c.copy) {
        EXPECT_TRUE(test::ReadFile(dir.File("out.wad")).empty()) << context;
      }
      ExpectOnlyTheWadsLeft(dir, context);
    }
  }
}

}  // namespace
}  // namespace zyk::wad
