// The WAD header, the level search, the lump listing and their error messages.
#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "support/wad_builder.h"

namespace zyk::wad {
namespace {

using test::Bytes;
using test::RunZyk;
using test::TempDir;

// One square room of side 64, so the built level has 4 vertexes (16 bytes), 4 one-sided linedefs
// (56 bytes in the DOOM layout), 4 sidedefs (120 bytes), 1 sector (26 bytes) and a fitting REJECT
// of (1 + 7) / 8 = 1 byte.
test::LevelBuilder TinyLevel() { return test::RowOfRooms(1); }

bool Contains(const std::string& haystack, const std::string& needle) {
  return haystack.find(needle) != std::string::npos;
}

// Each AddLevel writes 11 directory entries (the marker and ten lumps), so two levels give the 22
// entries the header reports.
TEST(InputWadTest, ListsTheLevelsLumps) {
  TempDir dir;
  test::WadBuilder wad;
  wad.AddLevel("E1M1", TinyLevel());
  // A 7-byte REJECT where 1 byte would fit, so the second run's listing can only show 7 if it read
  // E1M2's entries rather than E1M1's.
  wad.AddLevel("E1M2", TinyLevel(), 7);
  wad.Write(dir.File("in.wad"));
  const test::RunResult r = RunZyk({"in.wad", "-nomap"}, dir.path());
  EXPECT_EQ(r.status, 0) << r.output;
  // E1M1 is taken; only its own entries are listed.
  EXPECT_TRUE(Contains(r.output, "Directory size: 22\r\nDirectory pos:  "));
  // The expected listing names six of the level's lumps, in this order, with TinyLevel's sizes.
  EXPECT_TRUE(Contains(r.output,
                       "\n\r---  WAD  directory   ---\r\n"
                       "LINEDEFS Size:      56\r\n"
                       "SIDEDEFS Size:     120\r\n"
                       "VERTICES Size:      16\r\n"
                       "SSECTORS Size:       0\r\n"
                       "SECTORS Size:       26\r\n"
                       "REJECT Size:         1\r\n"
                       "--- WAD directory end ---\n\r\r\n"))
      << r.output;
  // -E1M2 finds the second level and its 7-byte REJECT.
  const test::RunResult second = RunZyk({"in.wad", "-e1m2", "-nomap"}, dir.path());
  EXPECT_TRUE(Contains(second.output, "REJECT Size:         7\r\n")) << second.output;
}

// One malformed input: `name` labels failures, `bytes` is written as bad.wad, and `message` must
// appear somewhere in the output.
struct BadWad {
  const char* name;
  Bytes bytes;
  std::string message;
};

// Overwrites the header's entry count (offset 4) and directory offset (offset 8); `wad` is taken
// by value so each case damages its own copy of the image.
Bytes WithHeader(Bytes wad, std::int32_t count, std::int32_t offset) {
  test::SetI32(wad, 4, count);
  test::SetI32(wad, 8, offset);
  return wad;
}

TEST(InputWadTest, BadWadsEndTheRunWithAMessage) {
  TempDir dir;
  const Bytes image = test::OneLevelWad(TinyLevel());
  const std::string path = dir.File("bad.wad");

  // A level whose marker is followed by every usual lump except REJECT.
  test::WadBuilder noReject;
  noReject.AddLevel("MAP01", TinyLevel(), test::kNoReject);
  // A file with a lump but no ExMy or MAPxy marker.
  test::WadBuilder noMarker;
  noMarker.AddLump("THINGS", {});
  // A marker followed only by REJECT, so the level has no SECTORS entry at all.
  test::WadBuilder noSectors;
  noSectors.AddLump("MAP01", {});
  noSectors.AddLump("REJECT", {});
  // SECTORS is present but holds 0 bytes, which differs from having no SECTORS entry.
  test::WadBuilder emptySectors;
  {
    test::RawLevel lumps = TinyLevel().Build();
    lumps.sectors.clear();
    emptySectors.AddLevel("MAP01", lumps);
  }
  Bytes lumpOutside = image;
  {
    // A directory entry starts with the lump's position, so writing there moves SECTORS 100 bytes
    // past the end of the file while its size stays as it was.
    const test::LumpView sectors = test::FindLump(image, "SECTORS");
    // Size -1 would mean FindLump found no SECTORS, and `entry` would then not point at a real
    // entry.
    ASSERT_GE(sectors.size, 0);
    test::SetI32(lumpOutside, sectors.entry, static_cast<std::int32_t>(image.size()) + 100);
  }

  // The huge count starts its directory inside the file, but 2^28 entries of 16 bytes need 4 GiB,
  // so it is refused just like an offset of 2^30.
  const BadWad cases[] = {
      {"junk id", Bytes{'J', 'U', 'N', 'K', 0, 0, 0, 0, 0, 0, 0, 0},
       "File not in recognized format:\r\nThe id in this file is \"JUNK\".\r\n"
       "The id of the file should be \"PWAD\" or \"IWAD\".\r\n"},
      {"truncated header", Bytes{'P', 'W', 'A', 'D', 1, 0},
       "Error: the WAD header lies beyond the end of the file " + path + ".\r\n"},
      {"directory beyond the end", WithHeader(image, 11, 1 << 30),
       "Error: the directory of " + path + " lies beyond the end of the file.\r\n"},
      {"huge directory count", WithHeader(image, 1 << 28, 12),
       "Error: the directory of " + path + " lies beyond the end of the file.\r\n"},
      {"negative directory count", WithHeader(image, -5, 12),
       "Error: the directory of " + path + " has a negative number of entries.\r\n"},
      {"no REJECT", noReject.Build(),
       "This wad uses Id's own Reject map.\r\nPlease use a nodebuilder before running ZYK.\r\n"},
      {"no level marker", noMarker.Build(),
       "Error: " + path + " holds no level (no ExMy or MAPxy marker).\r\n"},
      {"no SECTORS", noSectors.Build(), "error: No sectors found in this file.\r\n"},
      {"SECTORS of 0 bytes", emptySectors.Build(), "Error: level MAP01 has no sectors.\r\n"},
      {"lump outside the file", lumpOutside,
       "Error: lump SECTORS of level MAP01 lies outside the file " + path + ".\r\n"},
  };
  // Every case must end with status 1 and its message, and must leave bad.wad byte for byte as
  // written.
  for (const BadWad& c : cases) {
    test::WriteFile(path, c.bytes);
    const test::RunResult r = RunZyk({"bad.wad", "-nomap"}, dir.path());
    EXPECT_EQ(r.status, 1) << c.name;
    EXPECT_TRUE(Contains(r.output, c.message)) << c.name << "\n" << r.output;
    EXPECT_EQ(test::ReadFile(path), c.bytes) << c.name;
  }
}

// MAPINFO comes before E1M1 in the directory.
TEST(InputWadTest, LevelMarkersAreRecognisedByTheirLetters) {
  TempDir dir;
  test::WadBuilder wad;
  wad.AddLump("MAPINFO", {});  // counts as a marker: first three bytes MAP
  wad.AddLevel("E1M1", TinyLevel());
  wad.Write(dir.File("in.wad"));
  const test::RunResult r = RunZyk({"in.wad", "-nomap"}, dir.path());
  // MAPINFO is taken as the level and E1M1 ends its (empty) listing.
  EXPECT_TRUE(Contains(r.output, "---  WAD  directory   ---\r\n--- WAD directory end ---"))
      << r.output;
  // No lump lies between MAPINFO and E1M1, so the level taken has nothing to read and the run
  // fails.
  EXPECT_EQ(r.status, 1);

  // A marker that is the very last entry is not found either.
  test::WadBuilder last;
  last.AddLevel("E1M1", TinyLevel());
  // Added after the level's lumps, so E2MAP is the directory's final entry.
  last.AddLump("E2MAP", {});
  last.Write(dir.File("last.wad"));
  const test::RunResult l = RunZyk({"last.wad", "-e2map"}, dir.path());
  EXPECT_TRUE(Contains(l.output, "Directory entry: E2MAP was not found\r\n")) << l.output;
}

TEST(InputWadTest, LinedefsSizeNotAMultipleWarnsAndGoesOn) {
  TempDir dir;
  test::RawLevel lumps = TinyLevel().Build();
  // 56 + 7 = 63 bytes, which leaves 7 over a multiple of 14.
  lumps.linedefs.resize(lumps.linedefs.size() + 7, 0xAB);
  test::WadBuilder wad;
  wad.AddLevel("MAP01", lumps);
  wad.Write(dir.File("in.wad"));
  const test::RunResult r = RunZyk({"in.wad", "-nomap"}, dir.path());
  // The warning does not stop the run: status 0 is expected despite the odd size.
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(Contains(r.output,
                       "The size of the LINEDEF structure isn't a multiple of 14.\r\n"
                       "Are you sure this is a DOOM wad?\r\n"
                       "Please use the -hexen option if it's a HEXEN wad.\n\r\r\n"
                       "Press any key to continue. (CTRL-C to stop)\r\n"))
      << r.output;
  // The same LINEDEFS in a HEXEN level (one with a BEHAVIOR lump) are
  // measured in 16-byte records.
  lumps.hexen = true;
  // The bytes are unchanged (63), but setting `hexen` makes WadBuilder add a BEHAVIOR lump, so the
  // size is checked against 16 and leaves 15 over.
  test::WadBuilder hexen;
  hexen.AddLevel("MAP01", lumps);
  hexen.Write(dir.File("hexen.wad"));
  const test::RunResult h = RunZyk({"hexen.wad", "-nomap"}, dir.path());
  EXPECT_TRUE(Contains(h.output,
                       "The size of the LINEDEF structure isn't a multiple of 16.\r\n"
                       "Are you sure this is a HEXEN wad?\r\n"
                       "Don't use the -hexen option if it's a DOOM (2) or Heretic wad.\n\r\r\n"))
      << h.output;
}

}  // namespace
}  // namespace zyk::wad
