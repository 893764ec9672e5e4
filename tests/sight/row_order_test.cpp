// The order in which the threads of a sweep take its rows.
#include "sight/row_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace zyk::sight {
namespace {

TEST(RowOrderTest, EverySectorOnceAndEachRunBeforeTheNext) {
  for (const std::int32_t n :
       {0, 1, 2, 3, 100, kRowRun - 1, kRowRun, kRowRun + 1, 3 * kRowRun + 7}) {
    SCOPED_TRACE(n);
    const std::vector<std::int32_t> order = RowOrder(n);
    ASSERT_EQ(order.size(), static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < order.size(); ++i) {
      // The i-th row taken lies in the run of position i.
      EXPECT_EQ(order[i] / kRowRun, static_cast<std::int32_t>(i) / kRowRun);
    }
    std::vector<std::int32_t> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (std::int32_t s = 0; s < n; ++s) EXPECT_EQ(sorted[static_cast<std::size_t>(s)], s);
  }
  // Spread out: the first rows of a run halve it, then quarter it.
  const std::vector<std::int32_t> order = RowOrder(kRowRun);
  EXPECT_EQ((std::vector<std::int32_t>(order.begin(), order.begin() + 4)),
            (std::vector<std::int32_t>{0, kRowRun / 2, kRowRun / 4, 3 * kRowRun / 4}));
}

}  // namespace
}  // namespace zyk::sight
