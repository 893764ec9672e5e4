// Whole runs on copies of every Freedoom level: the written WAD differs from
// the input only in the level's REJECT lump, which has the right size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "support/temp_dir.h"
#include "support/wad_builder.h"

namespace zyk::driver {
namespace {

using test::Bytes;

// One WAD directory entry: the lump's offset and size, and its name of at most 8 characters.
struct Entry {
  std::int32_t pos;
  std::int32_t size;
  std::string name;
};

// The WAD header holds the entry count at byte 4 and the directory offset at byte 8, both
// little-endian. Each entry takes 16 bytes: offset, size, and a name padded with zeros, which
// strnlen cuts at the first zero or after 8 bytes.
std::vector<Entry> Directory(const Bytes& wad) {
  auto i32 = [&](std::size_t at) {
    // The top byte is widened to unsigned before the shift by 24, so a byte of 128 or more does
    // not overflow int.
    return static_cast<std::int32_t>(wad[at] | wad[at + 1] << 8 | wad[at + 2] << 16 |
                                     static_cast<std::uint32_t>(wad[at + 3]) << 24);
  };
  std::vector<Entry> entries;
  const std::int32_t count = i32(4);
  const std::int32_t offset = i32(8);
  for (std::int32_t i = 0; i < count; ++i) {
    const std::size_t at = static_cast<std::size_t>(offset) + 16 * static_cast<std::size_t>(i);
    entries.push_back({i32(at), i32(at + 4),
                       std::string(reinterpret_cast<const char*>(&wad[at + 8]),
                                   strnlen(reinterpret_cast<const char*>(&wad[at + 8]), 8))});
  }
  return entries;
}

// A level marker is a 4-character ExMy name or any name beginning with MAP; a level's lumps run up
// to the next marker.
bool IsMarker(const std::string& n) {
  return (n.size() == 4 && n[0] == 'E' && n[2] == 'M') || n.rfind("MAP", 0) == 0;
}

TEST(FreedoomTest, EveryLevelGetsATableOfTheRightSize) {
  int levels = 0;
  for (const char* name : {"freedoom1.wad", "freedoom2.wad", "freedm.wad"}) {
    const std::string original = test::FreedoomWad(name);
    if (original.empty()) continue;
    test::TempDir dir;
    const Bytes input = test::ReadFile(original);
    test::WriteFile(dir.File("in.wad"), input);
    const std::vector<Entry> entries = Directory(input);
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (!IsMarker(entries[i].name)) continue;
      // A size of -1 means "not found". Without a SECTORS lump, n is -1/26 = 0.
      Entry sectors{0, -1, ""}, reject{0, -1, ""};
      for (std::size_t j = i + 1; j < entries.size() && !IsMarker(entries[j].name); ++j) {
        if (entries[j].name == "SECTORS") sectors = entries[j];
        if (entries[j].name == "REJECT") reject = entries[j];
      }
      // A sector record takes 26 bytes, and the table needs one bit per ordered pair, rounded up
      // to whole bytes: 100 sectors need (10000 + 7) / 8 = 1250.
      const std::int64_t n = sectors.size / 26;
      const std::int64_t needed = (n * n + 7) / 8;
      // -LENGTH 0 keeps every pair rejected, so the table is known here.
      const test::RunResult r = test::RunZyk(
          {"in.wad", "out.wad", "-" + entries[i].name, "-nomap", "-length", "0"}, dir.path());
      ASSERT_EQ(r.status, 0) << entries[i].name << r.output;
      EXPECT_NE(r.output.find("Number of 1's set in the reject map: " + std::to_string(n * n) +
                              "\r\n\r\nEfficiency: 100%"),
                std::string::npos)
          << entries[i].name;
      const Bytes out = test::ReadFile(dir.File("out.wad"));
      ++levels;
      // A REJECT lump that is too small makes the file grow by the missing bytes; the layout then
      // shifts, so the bytes are not compared.
      if (needed > reject.size) {
        EXPECT_EQ(out.size(), input.size() + static_cast<std::size_t>(needed - reject.size));
        continue;
      }
      ASSERT_EQ(out.size(), input.size()) << entries[i].name;
      // Otherwise the file keeps its size, and every byte outside the REJECT lump must be
      // unchanged.
      const auto lumpStart = static_cast<std::ptrdiff_t>(reject.pos);
      const auto lumpEnd = lumpStart + reject.size;
      EXPECT_TRUE(std::equal(out.begin(), out.begin() + lumpStart, input.begin()))
          << entries[i].name;
      EXPECT_TRUE(std::equal(out.begin() + lumpEnd, out.end(), input.begin() + lumpEnd))
          << entries[i].name;
      // Every used bit set, the unused bits of the last byte too, then the
      // rest of a larger old lump filled with 255.
      EXPECT_TRUE(std::all_of(out.begin() + lumpStart, out.begin() + lumpEnd, [](std::uint8_t b) {
        return b == 0xFF;
      })) << entries[i].name;
    }
    // Each run writes out.wad, so the input copy must still equal the original.
    EXPECT_EQ(test::ReadFile(dir.File("in.wad")), input) << name;
  }
  // The test is skipped only when none of the three WADs was found.
  if (levels == 0) GTEST_SKIP() << "Freedoom is not installed";
}

}  // namespace
}  // namespace zyk::driver
