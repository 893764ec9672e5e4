// The REJECT bits and their count.
#include "model/reject_matrix.h"

#include <gtest/gtest.h>

namespace zyk::model {
namespace {

TEST(RejectMatrixTest, BitPositionsFollowTheLumpLayout) {
  RejectMatrix one(1);
  EXPECT_EQ(one.LumpSize(), 1);
  one.ClearRejected(0, 0);
  EXPECT_EQ(one.Bytes()[0], 0xFE);  // the lowest bit is the only pair

  RejectMatrix three(3);
  EXPECT_EQ(three.LumpSize(), 2);
  three.ClearRejected(2, 1);  // index 7: top bit of byte 0
  three.ClearRejected(2, 2);  // index 8: bit 0 of byte 1
  EXPECT_EQ(three.Bytes()[0], 0x7F);
  EXPECT_EQ(three.Bytes()[1], 0xFE);

  RejectMatrix big(2047);
  EXPECT_EQ(big.LumpSize(), (2047 * 2047 + 7) / 8);
  EXPECT_EQ(big.Index(2046, 2046), 4190208u);
  big.ClearRejected(2046, 2046);
  EXPECT_EQ(big.Bytes()[4190208 / 8], 0xFE);

  // Sector numbers up to 32767: indexes beyond 32 bits of n * n stay exact.
  RejectMatrix huge(32767);
  EXPECT_EQ(huge.LumpSize(), (32767LL * 32767 + 7) / 8);
  huge.ClearRejected(32766, 32766);
  EXPECT_FALSE(huge.IsRejected(32766, 32766));
  EXPECT_TRUE(huge.IsRejected(32766, 32765));
}

TEST(RejectMatrixTest, CountsOnlyBitsThatChange) {
  RejectMatrix m(4);
  m.ClearRejected(1, 2);
  m.ClearRejected(1, 2);
  EXPECT_EQ(m.VisiblePairCount(), 1);
  EXPECT_TRUE(m.IsRejected(2, 1));  // one direction only
  m.SetRejected(1, 2);
  m.SetRejected(1, 2);
  EXPECT_EQ(m.VisiblePairCount(), 0);
  EXPECT_TRUE(m.IsRejected(1, 2));
}

}  // namespace
}  // namespace zyk::model
