// The order in which the threads of a sweep take its rows.
#pragma once

#include <cstdint>
#include <vector>

namespace zyk::sight {

// Sectors per run of rows that RowOrder spreads out.
constexpr std::int32_t kRowRun = 512;

// Every sector 0 .. sectors-1 once: run after run of kRowRun sectors in
// sector order, and within each run in bit-reversed order (0, 256, 128,
// 384, 64, ...). Rows finished early then lie spread over the run, so that
// their reach sets cut the paths of the later rows in every direction, not
// only towards the sectors numbered before them; and rows wait at most
// about one run for the rows before them to be written in sector order.
std::vector<std::int32_t> RowOrder(std::int32_t sectors);

}  // namespace zyk::sight
