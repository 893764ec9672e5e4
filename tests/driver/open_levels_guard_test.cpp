// Output guard for open levels: the REJECT written for small generated open
// levels (tools/open_levels.py) and for open-arena.wad, in the default mode
// and with -PERFECT, must match tests/data/open_checksums.txt, which the
// binary from before the work on open levels wrote. bench/open_bench.py
// --check compares every size in that table.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/temp_dir.h"
#include "support/wad_builder.h"

namespace zyk::driver {
namespace {

// (level name as in the table, mode) -> checksum.
std::map<std::pair<std::string, std::string>, std::string> ReadTable() {
  std::map<std::pair<std::string, std::string>, std::string> table;
  std::ifstream in(std::string(ZYK_TEST_DATA_DIR) + "/open_checksums.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string name, mode, sectors, ones, checksum;
    fields >> name >> mode >> sectors >> ones >> checksum;
    table[{name, mode}] = checksum;
  }
  return table;
}

// 64-bit FNV-1a of the REJECT lump of `level` in a WAD image.
std::string RejectChecksum(const test::Bytes& wad, const std::string& level) {
  const test::LumpView reject = test::FindLump(wad, "REJECT", level);
  std::uint64_t h = 0xCBF29CE484222325u;
  for (std::int32_t i = 0; i < reject.size; ++i) {
    h = (h ^ wad[static_cast<std::size_t>(reject.pos + i)]) * 0x100000001B3u;
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

struct Level {
  std::string name;  // as in the table
  std::string path;
  std::string marker;
};

// Runs zyk on a copy of the level in both modes and compares the checksums.
void ExpectTablesAsBefore(const test::TempDir& dir, const Level& level,
                          const std::map<std::pair<std::string, std::string>, std::string>& table) {
  for (const std::string mode : {"default", "perfect"}) {
    SCOPED_TRACE(level.name + " " + mode);
    const auto expected = table.find({level.name, mode});
    ASSERT_NE(expected, table.end()) << "not in the table";
    test::WriteFile(dir.File("in.wad"), test::ReadFile(level.path));
    std::vector<std::string> args = {"in.wad", "out.wad", "-" + level.marker, "-nomap"};
    if (mode == "perfect") args.push_back("-perfect");
    const test::RunResult r = test::RunZyk(args, dir.path());
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(RejectChecksum(test::ReadFile(dir.File("out.wad")), level.marker), expected->second);
  }
}

TEST(OpenLevelsGuardTest, SmallGeneratedLevelsWriteTheTablesOfBefore) {
  const auto table = ReadTable();
  ASSERT_FALSE(table.empty()) << "tests/data/open_checksums.txt is missing or empty";
  const std::string generator = std::string(ZYK_TEST_DATA_DIR) + "/../../tools/open_levels.py";
  test::TempDir dir;
  for (const auto& [family, k] : std::vector<std::pair<std::string, int>>{
           {"hall", 4}, {"hall", 16}, {"field", 8}, {"halls", 4}}) {
    const std::string name = family + "-" + std::to_string(k);
    const std::string path = dir.File(name + ".wad");
    const std::string command = "python3 '" + generator + "' '" + path + "' --family " + family +
                                " -k " + std::to_string(k);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    ExpectTablesAsBefore(dir, {name, path, "MAP01"}, table);
  }
}

TEST(OpenLevelsGuardTest, OpenArenaWritesTheTablesOfBefore) {
  // A real open deathmatch level kept with the tests (licence in its README).
  const std::string arena = std::string(ZYK_TEST_DATA_DIR) + "/levels/open-arena.wad";
  test::TempDir dir;
  ExpectTablesAsBefore(dir, {"open-arena", arena, "E2M1"}, ReadTable());
}

}  // namespace
}  // namespace zyk::driver
