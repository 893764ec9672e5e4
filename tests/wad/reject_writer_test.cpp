// Saving the REJECT lump: in place, padded, relocated, into a copy, and safely.
#include "wad/reject_writer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

#include "platform/byte_source.h"
#include "platform/console.h"
#include "support/temp_dir.h"
#include "support/wad_builder.h"
#include "wad/input_wad.h"

namespace zyk::wad {
namespace {

using test::Bytes;
using test::RunZyk;
using test::TempDir;

using test::GetI32;
using test::RowOfRooms;

// The table of -PERFECT -LENGTH 1: only the diagonal is visible.
Bytes DiagonalTable(int n) {
  // One bit per (viewer, target) pair: 100 sectors give 10000 bits, or 1250 bytes, all set to
  // begin with; when n * n is not a multiple of 8, the unused high bits of the last byte stay set.
  Bytes table(static_cast<std::size_t>((n * n + 7) / 8), 0xFF);
  for (int i = 0; i < n; ++i) {
    // Bit k is bit k % 8 of byte k / 8, low bit first; for n = 100 and i = 1, k = 101 is bit 5 of
    // byte 12.
    const int k = i * n + i;
    table[k / 8] = static_cast<std::uint8_t>(table[k / 8] & ~(1 << (k % 8)));
  }
  return table;
}

bool Contains(const std::string& haystack, const std::string& needle) {
  return haystack.find(needle) != std::string::npos;
}

// The fitting REJECT of 100 rooms is exactly as big as the new table, so the file is only
// overwritten inside that lump.
TEST(RejectWriterTest, ExactSizeIsOverwrittenInPlace) {
  TempDir dir;
  test::WadBuilder wad;
  wad.AddLevel("MAP01", RowOfRooms(100));
  const Bytes before = wad.Build();
  test::WriteFile(dir.File("in.wad"), before);
  chmod(dir.File("in.wad").c_str(), 0640);
  const test::RunResult r = RunZyk({"in.wad", "-nomap", "-perfect", "-length", "1"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_FALSE(Contains(r.output, "Relocating"));
  const Bytes after = test::ReadFile(dir.File("in.wad"));
  ASSERT_EQ(after.size(), before.size());
  const test::LumpView reject = test::FindLump(before, "REJECT");
  EXPECT_EQ(reject.size, 1250);
  const Bytes table = DiagonalTable(100);
  // Every byte is checked: inside the old lump it must be the new table, and anywhere else it must
  // be unchanged, header and directory included.
  for (std::size_t i = 0; i < after.size(); ++i) {
    const bool inLump = i >= static_cast<std::size_t>(reject.pos) &&
                        i < static_cast<std::size_t>(reject.pos + reject.size);
    ASSERT_EQ(after[i], inLump ? table[i - reject.pos] : before[i]) << i;
  }
  // The saved file must keep the 0640 mode it had before.
  struct stat st {};
  stat(dir.File("in.wad").c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1);  // no temporary file left behind
}

// An old lump of 2000 bytes is larger than the 1250-byte table.
TEST(RejectWriterTest, LargerOldLumpIsPaddedWith255) {
  TempDir dir;
  test::WadBuilder wad;
  wad.AddLevel("MAP01", RowOfRooms(100), 2000);
  test::WriteFile(dir.File("in.wad"), wad.Build());
  ASSERT_EQ(RunZyk({"in.wad", "-nomap", "-perfect", "-length", "1"}, dir.path()).status, 0);
  const Bytes after = test::ReadFile(dir.File("in.wad"));
  const test::LumpView reject = test::FindLump(after, "REJECT");
  EXPECT_EQ(reject.size, 2000);  // the directory keeps the old size
  Bytes expected = DiagonalTable(100);
  // The table is followed by 2000 - 1250 = 750 bytes of 0xFF.
  expected.resize(2000, 0xFF);
  EXPECT_EQ(Bytes(after.begin() + reject.pos, after.begin() + reject.pos + 2000), expected);
}

// Checks a relocated copy of `before` whose REJECT (size `oldSize`) grew to
// `needed` bytes: everything behind the lump moved by the difference.
void ExpectRelocated(const Bytes& before, const Bytes& after, std::int32_t needed,
                     const std::string& level = "MAP01") {
  // With `level` given, the REJECT after that marker is picked, not an earlier level's.
  const test::LumpView oldReject = test::FindLump(before, "REJECT", level);
  // May be negative; with an old size of 0 and 1250 needed, everything behind the lump moves 1250
  // bytes forward.
  const std::int32_t delta = needed - oldReject.size;
  ASSERT_EQ(after.size(), before.size() + static_cast<std::size_t>(delta));
  const std::int32_t count = GetI32(before, 4);
  const std::int32_t oldDir = GetI32(before, 8);
  const std::int32_t newDir = GetI32(after, 8);
  // A directory in front of the lump, at offset 12 for instance, keeps its offset.
  EXPECT_EQ(newDir, oldDir >= oldReject.pos ? oldDir + delta : oldDir);
  EXPECT_EQ(GetI32(after, 4), count);
  for (std::int32_t i = 0; i < count; ++i) {
    // Directory entries are 16 bytes each: a position, a size and an 8-byte zero-padded name.
    const std::size_t o = static_cast<std::size_t>(oldDir) + 16 * static_cast<std::size_t>(i);
    const std::size_t n = static_cast<std::size_t>(newDir) + 16 * static_cast<std::size_t>(i);
    const std::string name(reinterpret_cast<const char*>(&before[o + 8]), 8);
    const std::int32_t pos = GetI32(before, o);
    const std::int32_t size = GetI32(before, o + 4);
    // Only the chosen level's REJECT keeps its position and takes the new size; another level's
    // REJECT has a different position and goes through the general checks.
    if (name == std::string("REJECT\0\0", 8) && pos == oldReject.pos) {
      EXPECT_EQ(GetI32(after, n), pos);
      EXPECT_EQ(GetI32(after, n + 4), needed);
      continue;
    }
    // The comparison uses >=, so a lump that starts where a zero-byte REJECT started lies behind
    // it and moves too.
    EXPECT_EQ(GetI32(after, n), pos >= oldReject.pos ? pos + delta : pos) << name;
    EXPECT_EQ(GetI32(after, n + 4), size);
    // Every other lump's bytes are unchanged.
    const std::int32_t newPos = GetI32(after, n);
    EXPECT_TRUE(
        std::equal(before.begin() + pos, before.begin() + pos + size, after.begin() + newPos))
        << name;
  }
}

// A 0-byte REJECT cannot hold the 1250-byte table, so the lump must grow.
TEST(RejectWriterTest, SmallerOldLumpMovesEverythingBehindIt) {
  TempDir dir;
  test::WadBuilder wad;
  wad.AddLevel("MAP01", RowOfRooms(100), 0);
  const Bytes before = wad.Build();
  test::WriteFile(dir.File("in.wad"), before);
  const test::RunResult r = RunZyk({"in.wad", "-nomap", "-perfect", "-length", "1"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(Contains(r.output, "\n\rSaving Changes to: " + dir.File("in.wad") +
                                     "\r\nPrevious REJECT size wrong. Relocating REJECT map.\r\n"))
      << r.output;
  const Bytes after = test::ReadFile(dir.File("in.wad"));
  ExpectRelocated(before, after, 1250);
  const test::LumpView reject = test::FindLump(after, "REJECT");
  EXPECT_EQ(Bytes(after.begin() + reject.pos, after.begin() + reject.pos + 1250),
            DiagonalTable(100));
}

// Three rooms need a (9 + 7) / 8 = 2-byte table, and the old REJECT holds 0 bytes.
TEST(RejectWriterTest, DirectoryInFrontOfTheLumpKeepsItsOffset) {
  TempDir dir;
  test::WadBuilder wad;
  wad.AddLevel("MAP01", RowOfRooms(3), 0);
  wad.PutDirectoryFirst();
  const Bytes front = wad.Build();
  // PutDirectoryFirst places the directory right after the 12-byte header, in front of every lump.
  ASSERT_EQ(GetI32(front, 8), 12);
  test::WriteFile(dir.File("in.wad"), front);
  // No -perfect here; the relocation is checked on out.wad, while in.wad must stay unchanged.
  ASSERT_EQ(RunZyk({"in.wad", "out.wad", "-nomap"}, dir.path()).status, 0);
  ExpectRelocated(front, test::ReadFile(dir.File("out.wad")), 2);
  EXPECT_EQ(test::ReadFile(dir.File("in.wad")), front);
}

// A WAD in memory has no file the kernel could copy from: its bytes go
// through the buffer, chunk by chunk. The saved file must be the one the
// save from the WAD's file writes, with the old lump exact, larger or moved.
TEST(RejectWriterTest, SavingFromMemoryWritesWhatSavingFromTheFileWrites) {
  TempDir dir;
  const Bytes table = DiagonalTable(100);
  // Three chunks of the copy, with bytes that give away a misplaced one.
  Bytes padding(3 << 20);
  // The value also shifts with each 4096-byte block, so a block written at the wrong place does
  // not look like its neighbour.
  for (std::size_t i = 0; i < padding.size(); ++i) {
    padding[i] = static_cast<std::uint8_t>(i * 7 + i / 4096);
  }
  // The three old sizes cover each way of saving: 1250 bytes fits and is overwritten, 2000 is
  // padded, and 0 forces a relocation.
  for (const int rejectSize : {test::kFittingReject, 2000, 0}) {
    test::WadBuilder wad;
    wad.AddLevel("MAP01", RowOfRooms(100), rejectSize);
    wad.AddLump("PADDING", padding);
    const Bytes image = wad.Build();
    test::WriteFile(dir.File("in.wad"), image);
    std::string fileText;
    std::string memoryText;
    for (const bool memory : {false, true}) {
      // The console writes into a string, so both runs' messages can be compared after the loop.
      platform::Console console(memory ? &memoryText : &fileText);
      std::optional<InputWad> input;
      // One pass reads the WAD from an in-memory copy of the image, and the other opens the file.
      if (memory) {
        input.emplace(console, std::make_unique<platform::MemoryBytes>(dir.File("in.wad"), image));
      } else {
        input.emplace(console, dir.File("in.wad"), false);
      }
      const LevelTable level{0, table};  // MAP01 is directory entry 0
      // The same table goes to a different output file in each pass, and the two results are
      // compared afterwards.
      SaveRejects(*input, dir.File(memory ? "memory.wad" : "file.wad"), {&level, 1}, console);
    }
    const Bytes saved = test::ReadFile(dir.File("memory.wad"));
    EXPECT_EQ(saved, test::ReadFile(dir.File("file.wad"))) << "old REJECT " << rejectSize;
    EXPECT_EQ(memoryText, fileText) << "old REJECT " << rejectSize;
    // Only the 0-byte case grows the lump, so only that case is checked for moved lumps.
    if (rejectSize == 0) ExpectRelocated(image, saved, static_cast<std::int32_t>(table.size()));
  }
}

TEST(RejectWriterTest, OutputCopyLeavesTheInputAlone) {
  TempDir dir;
  test::WadBuilder wad;
  wad.AddLevel("MAP01", RowOfRooms(5));
  // MAP02 has 9 rooms, so 81 bits need (81 + 7) / 8 = 11 bytes, and its REJECT is empty.
  wad.AddLevel("MAP02", RowOfRooms(9), 0);
  const Bytes before = wad.Build();
  test::WriteFile(dir.File("in.wad"), before);
  chmod(dir.File("in.wad").c_str(), 0444);  // only read when an output is named
  // An existing 10-byte out.wad, which the saved copy must replace completely.
  test::WriteFile(dir.File("out.wad"), Bytes(10, 7));
  const test::RunResult r = RunZyk({"in.wad", "out.wad", "-map02", "-nomap"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(test::ReadFile(dir.File("in.wad")), before);
  // MAP02 is given so that ExpectRelocated finds MAP02's REJECT rather than MAP01's fitting one.
  ExpectRelocated(before, test::ReadFile(dir.File("out.wad")), (81 + 7) / 8, "MAP02");

  // In place, the read-only input is refused before any work (root may
  // write anything, so this is only seen as another user).
  if (geteuid() != 0) {
    const test::RunResult refused = RunZyk({"in.wad", "-nomap"}, dir.path());
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(Contains(refused.output, "Error: unable to write " + dir.File("in.wad")));
    EXPECT_EQ(test::ReadFile(dir.File("in.wad")), before);
  }
}

TEST(RejectWriterTest, FullDiskLeavesTheTargetIntact) {
  TempDir dir;
  test::WadBuilder wad;
  // Forty rooms need 1600 bits (200 bytes), so the REJECT must grow and the file holding the
  // 200000-byte padding must be written again.
  wad.AddLevel("MAP01", RowOfRooms(40), 0);
  wad.AddLump("PADDING", Bytes(200000, 1));
  const Bytes before = wad.Build();
  for (const bool copy : {false, true}) {
    test::WriteFile(dir.File("in.wad"), before);
    std::vector<std::string> args = {"in.wad", "-nomap"};
    if (copy) args.insert(args.begin() + 1, "out.wad");
    // Files are limited to 100000 bytes, well below the size of the new file, so the write fails
    // partway.
    const test::RunResult r = test::RunZykWithFileSizeLimit(args, dir.path(), 100000);
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_TRUE(Contains(r.output, "Error: unable to write the new version of ")) << r.output;
    EXPECT_TRUE(Contains(r.output, "The file was not changed.\r\n")) << r.output;
    EXPECT_EQ(test::ReadFile(dir.File("in.wad")), before);
    if (copy) {
      // The named output is expected to read as empty, and the input must be byte for byte as it
      // was.
      EXPECT_EQ(test::ReadFile(dir.File("out.wad")).size(), 0u);
    }
    // Once out.wad is removed, only in.wad may remain, so no partial or temporary file survives.
    std::filesystem::remove(dir.File("out.wad"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);
  }
}

TEST(RejectWriterTest, KilledSaveLeavesTheTargetOldOrNew) {
  TempDir dir;
  test::WadBuilder wad;
  wad.AddLevel("MAP01", RowOfRooms(60), 0);
  wad.AddLump("PADDING", Bytes(64 << 20, 3));  // makes the save take a while
  const Bytes before = wad.Build();
  test::WriteFile(dir.File("in.wad"), before);
  // A complete save into a separate file gives the bytes a finished in-place save must produce.
  ASSERT_EQ(RunZyk({"in.wad", "new.wad", "-nomap"}, dir.path()).status, 0);
  const Bytes expected = test::ReadFile(dir.File("new.wad"));

  // Kill at spread-out moments; the timings only vary where the kill lands.
  int sawOld = 0;
  int sawNew = 0;
  // Kills land from 0 to 280 ms after the start, in steps of 40 ms.
  for (int step = 0; step < 8; ++step) {
    test::WriteFile(dir.File("in.wad"), before);
    const int pid = test::StartZyk({"in.wad", "-nomap"}, dir.path());
    std::this_thread::sleep_for(std::chrono::milliseconds(40 * step));
    // SIGKILL cannot be caught, so the program gets no chance to tidy up.
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    const Bytes now = test::ReadFile(dir.File("in.wad"));
    const bool old = now == before;
    // The file must be wholly the old version or wholly the new one, never a mix of the two.
    const bool fresh = now == expected;
    EXPECT_TRUE(old || fresh) << "kill after " << 40 * step << " ms";
    sawOld += old;
    sawNew += fresh;
    // No other file may be left behind after the kill.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      const std::string name = entry.path().filename();
      EXPECT_TRUE(name == "in.wad" || name == "new.wad") << name;
    }
  }
  // At least one kill, such as the one at 0 ms, must land before the file is replaced; no count of
  // new versions is required.
  EXPECT_GT(sawOld, 0);
}

}  // namespace
}  // namespace zyk::wad
