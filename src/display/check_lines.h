// The texts of a REJECT check: a level's block, a level's verdict line, the report file's list.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "reject/table_check.h"
#include "reject/witness.h"

namespace zyk::display {

// A fine coordinate in map units as an exact decimal without trailing
// zeros: "1024", "-3.5", "17.0625".
std::string MapCoordinate(std::int64_t fine);

// "12 -> 40  (1024.5,-200.5)-(1300,-180.5)": the pair and its witness,
// from the point in `from` to the point in `to`; no line end.
std::string WitnessText(const reject::Witness& w);

// The block a check of one level prints, each line ending with LF: the
// lump's size against the expected, the unsafe pairs with the first
// `shown` of them and their witnesses (with a hint where the rest are),
// the possibly unsafe pairs, the pairs left on the table, both shares of
// rejected pairs and the verdict. `reportFile`: a report file lists every
// unsafe pair.
std::string CheckBlock(const std::string& level, const reject::TableCheck& check, bool reportFile,
                       int shown = 5);

// One line per level of a run over several levels, ending with LF:
// "MAP01    OK          0 unsafe       12 possibly unsafe    1,234 left   84.1% -> 88.5%".
std::string CheckVerdictLine(const std::string& level, const reject::TableCheck& check);

// The last line of a check of several levels, ending with LF:
// "32 levels checked   all OK   1.23 s", or "... 2 UNSAFE (17 unsafe pairs) ...".
std::string CheckTotalLine(std::span<const reject::TableCheck> levels, double seconds);

// A level's part of the report file: a heading "# MAP01: 3 unsafe pairs",
// then every unsafe pair with its witness, one per line; lines end with CR
// LF as in the rest of the report file.
std::string CheckReport(const std::string& level, const reject::TableCheck& check);

}  // namespace zyk::display
