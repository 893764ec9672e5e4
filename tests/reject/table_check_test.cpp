// The check's arithmetic: lump sizes, the pairs each table rejects, witnesses that count.
#include "reject/table_check.h"

#include <gtest/gtest.h>

#include <vector>

namespace zyk::reject {
namespace {

Witness W(std::int32_t from, std::int32_t to) { return {from, to, {from, to}, {to, from}}; }

// zyk's table of three sectors: each sees itself, 0 and 1 see each other.
// Pair (from, to) is bit 3 * from + to.
model::RejectMatrix ZykTable() {
  model::RejectMatrix m(3);
  for (auto [f, t] : {std::pair{0, 0}, {1, 1}, {2, 2}, {0, 1}, {1, 0}}) m.ClearRejected(f, t);
  return m;
}

TEST(TableCheckTest, CountsOnLumpsOfEverySize) {
  const struct {
    const char* name;
    std::vector<std::uint8_t> lump;
    std::vector<Witness> witnesses;
    std::int64_t unsafe, possiblyUnsafe, leftOnTable, existingRejected;
  } cases[] = {
      // Rejects (0,1), (1,0), (0,2); a witness of a pair zyk rejects, or one
      // the lump leaves visible, or a repeated one counts once or not at all.
      {"exact", {0x0E, 0x00}, {W(0, 1), W(0, 2), W(0, 1), W(2, 2)}, 1, 1, 3, 3},
      // Unused bits of the last byte and bytes past the end are not read.
      {"long", {0x0E, 0xFE, 0xAB}, {W(0, 1)}, 1, 1, 3, 3},
      // The missing byte holds pair (2,2): read as visible.
      {"short", {0xFF}, {W(0, 1), W(2, 2)}, 1, 3, 0, 8},
      {"empty", {}, {W(0, 1)}, 0, 0, 4, 0},
      {"all zero", {0x00, 0x00}, {}, 0, 0, 4, 0},
      {"all ones", {0xFF, 0xFF}, {W(0, 0), W(1, 0)}, 2, 3, 0, 9},
  };
  const model::RejectMatrix zyk = ZykTable();
  for (const auto& c : cases) {
    const TableCheck check = CheckTable(c.lump, zyk, c.witnesses);
    EXPECT_EQ(check.sectors, 3) << c.name;
    EXPECT_EQ(check.expectedBytes, 2) << c.name;
    EXPECT_EQ(check.actualBytes, static_cast<std::int64_t>(c.lump.size())) << c.name;
    EXPECT_EQ(check.ShortLump(), c.lump.size() < 2) << c.name;
    EXPECT_EQ(check.LongLump(), c.lump.size() > 2) << c.name;
    EXPECT_EQ(check.unsafe, c.unsafe) << c.name;
    EXPECT_EQ(static_cast<std::int64_t>(check.unsafePairs.size()), c.unsafe) << c.name;
    EXPECT_EQ(check.possiblyUnsafe, c.possiblyUnsafe) << c.name;
    EXPECT_EQ(check.leftOnTable, c.leftOnTable) << c.name;
    EXPECT_EQ(check.existingRejected, c.existingRejected) << c.name;
    EXPECT_EQ(check.zykRejected, 4) << c.name;
    EXPECT_EQ(check.ExitStatus(), c.unsafe > 0 ? 2 : 0) << c.name;
  }
}

TEST(TableCheckTest, UnsafePairsInOrderAndTheStatusOfSeveralLevels) {
  const model::RejectMatrix zyk = ZykTable();
  const std::vector<Witness> witnesses = {W(1, 1), W(1, 0), W(0, 1), W(1, 0), W(0, 0)};
  const TableCheck unsafe = CheckTable(std::vector<std::uint8_t>{0xFF, 0xFF}, zyk, witnesses);
  ASSERT_EQ(unsafe.unsafePairs.size(), 4u);
  const std::pair<int, int> order[] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(unsafe.unsafePairs[i].from, order[i].first);
    EXPECT_EQ(unsafe.unsafePairs[i].to, order[i].second);
  }
  // The table zyk wrote checks clean, whatever witnesses the search found.
  const std::vector<std::uint8_t> own(zyk.Bytes().begin(), zyk.Bytes().end());
  const TableCheck clean = CheckTable(own, zyk, witnesses);
  EXPECT_EQ(clean.unsafe + clean.possiblyUnsafe + clean.leftOnTable, 0);
  EXPECT_EQ(CheckStatus(std::vector<TableCheck>{clean, clean}), 0);
  EXPECT_EQ(CheckStatus(std::vector<TableCheck>{clean, unsafe, clean}), 2);
  EXPECT_EQ(CheckStatus({}), 0);
}

}  // namespace
}  // namespace zyk::reject
