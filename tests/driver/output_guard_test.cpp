// Output guard: the REJECT written for Freedoom levels, in the default mode and
// with -PERFECT, must match the committed checksums, so that work on speed can
// never change a result unnoticed. When a deliberate change alters results,
// regenerate tests/data/reject_checksums.txt with bench/freedoom_bench.py
// --checksums in the same commit and say why.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "support/temp_dir.h"
#include "support/wad_builder.h"

namespace zyk::driver {
namespace {

// wad, level, mode ("default" or "perfect")
using Key = std::tuple<std::string, std::string, std::string>;

std::map<Key, std::string> ReadTable() {
  std::map<Key, std::string> table;
  std::ifstream in(std::string(ZYK_TEST_DATA_DIR) + "/reject_checksums.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string wad, level, mode, sectors, ones, checksum;
    fields >> wad >> level >> mode >> sectors >> ones >> checksum;
    table[{wad, level, mode}] = checksum;
  }
  return table;
}

// 64-bit FNV-1a, as bench/freedoom_bench.py computes it.
std::string Fnv1a64(const test::Bytes& wad, std::int32_t pos, std::int32_t size) {
  std::uint64_t h = 0xCBF29CE484222325u;
  for (std::int32_t i = 0; i < size; ++i) {
    h = (h ^ wad[static_cast<std::size_t>(pos + i)]) * 0x100000001B3u;
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

// Levels of every size and shape, the largest (freedoom2 MAP12, 1,692
// sectors) in the default mode only, so that the guard stays quick in
// sanitizer builds. ZYK_GUARD_ALL=1 checks every row of the table instead.
const std::vector<Key> kRepresentative = {
    {"freedoom1.wad", "E1M1", "default"},  {"freedoom1.wad", "E1M1", "perfect"},
    {"freedoom1.wad", "E1M5", "default"},  {"freedoom1.wad", "E1M5", "perfect"},
    {"freedoom1.wad", "E2M5", "default"},  {"freedoom1.wad", "E2M5", "perfect"},
    {"freedoom1.wad", "E4M7", "default"},  {"freedoom1.wad", "E4M7", "perfect"},
    {"freedoom2.wad", "MAP01", "default"}, {"freedoom2.wad", "MAP01", "perfect"},
    {"freedoom2.wad", "MAP12", "default"}, {"freedoom2.wad", "MAP15", "default"},
    {"freedoom2.wad", "MAP15", "perfect"}, {"freedoom2.wad", "MAP20", "default"},
    {"freedoom2.wad", "MAP20", "perfect"}, {"freedoom2.wad", "MAP23", "default"},
    {"freedoom2.wad", "MAP23", "perfect"}, {"freedoom2.wad", "MAP29", "default"},
    {"freedoom2.wad", "MAP29", "perfect"}, {"freedm.wad", "MAP24", "default"},
    {"freedm.wad", "MAP24", "perfect"},    {"freedm.wad", "MAP30", "default"},
    {"freedm.wad", "MAP30", "perfect"},
};

// Runs zyk on a copy of `wad` for one level and mode; the checksum of the
// written REJECT, or "" after a failure has been recorded.
std::string WrittenChecksum(const test::TempDir& dir, const Key& key,
                            const std::vector<std::string>& env = {}) {
  const auto& [wad, level, mode] = key;
  std::vector<std::string> args = {wad, "out.wad", "-" + level, "-nomap"};
  if (mode == "perfect") args.push_back("-perfect");
  const test::RunResult r = test::RunZyk(args, dir.path(), env);
  EXPECT_EQ(r.status, 0) << wad << " " << level << " " << mode << "\n" << r.output;
  if (r.status != 0) return "";
  const test::Bytes out = test::ReadFile(dir.File("out.wad"));
  const test::LumpView reject = test::FindLump(out, "REJECT", level);
  return Fnv1a64(out, reject.pos, reject.size);
}

class OutputGuardTest : public testing::Test {
 protected:
  void SetUp() override {
    table_ = ReadTable();
    ASSERT_FALSE(table_.empty()) << "tests/data/reject_checksums.txt is missing or empty";
    for (const char* name : {"freedoom1.wad", "freedoom2.wad", "freedm.wad"}) {
      const std::string original = test::FreedoomWad(name);
      if (original.empty()) GTEST_SKIP() << "Freedoom is not installed";
      test::WriteFile(dir_.File(name), test::ReadFile(original));
    }
  }

  std::map<Key, std::string> table_;
  test::TempDir dir_;
};

TEST_F(OutputGuardTest, WrittenTablesMatchTheCommittedChecksums) {
  std::vector<Key> keys = kRepresentative;
  if (const char* all = std::getenv("ZYK_GUARD_ALL"); all != nullptr && *all == '1') {
    keys.clear();
    for (const auto& [key, checksum] : table_) keys.push_back(key);
  }
  for (const Key& key : keys) {
    const auto& [wad, level, mode] = key;
    ASSERT_EQ(table_.count(key), 1u) << wad << " " << level << " " << mode << " not in the table";
    EXPECT_EQ(WrittenChecksum(dir_, key), table_[key]) << wad << " " << level << " " << mode;
  }
}

// The single-threaded sweep writes the same tables as the parallel one.
TEST_F(OutputGuardTest, OneThreadWritesTheSameTables) {
  for (const Key& key :
       {Key{"freedoom2.wad", "MAP20", "perfect"}, Key{"freedoom1.wad", "E2M5", "default"}}) {
    const auto& [wad, level, mode] = key;
    EXPECT_EQ(WrittenChecksum(dir_, key, {"ZYK_THREADS=1"}), table_[key])
        << wad << " " << level << " " << mode;
  }
}

}  // namespace
}  // namespace zyk::driver
