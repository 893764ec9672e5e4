// What every option command works with: the context, the scanner, the
// reader's state, and the error reports of the option files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/run_end.h"
#include "options/option_files.h"
#include "options/scanner.h"

namespace zyk::options {

// State kept between commands; `lineNumber` also between the two files.
struct ReaderState {
  // Number of the line being read, used in every report; starts at 1 and is
  // never reset, so the second file's count continues from the first's.
  std::uint16_t lineNumber = 1;
  // INVERT was read: the next BLIND or SAFE sets the other end of its
  // window. Cleared at every line end and comment.
  bool invertPending = false;
  // BAND was read: the next BLIND or SAFE reads two bounds. Survives line ends.
  bool bandPending = false;
};

// One option file being read.
struct Reader {
  OptionContext& context;
  Scanner& scan;
  ReaderState& state;
  // The file's path, named in the reports of values that cannot be read.
  std::string_view fileName;

  std::int32_t SectorCount() const { return context.level.SectorCount(); }
  std::int32_t LinedefCount() const { return context.level.LinedefCount(); }

  // A line end or a comment was passed: count it, and INVERT lapses.
  void EndLine() {
    state.invertPending = false;
    ++state.lineNumber;
  }

  // Every report ends with the line "FILE:LINE: at \"WORD\"", naming the
  // file, the line and the word the reader stopped at (Where()).
  std::string Where() const;
  // The same naming `word` (an empty word: "at the end of the line").
  std::string Where(const std::string& word) const;

  // "Syntax error in option file line N."
  RunEnd SyntaxError() const;
  // A command whose list of sectors or lines is empty.
  RunEnd EmptyList() const;
  // The four lines of a list number (or GROUP target) that is too high.
  RunEnd RangeError() const;
  // A sidedef of `linedef` (of BLOCK or ONE) names no sector of this level.
  RunEnd ValueOutOfRange(std::int64_t linedef) const;
  // Linedef `number` lacks a right or a left sidedef.
  RunEnd NotTwoSided(std::int64_t number) const;
  // Any other error: one line naming the file and the line number.
  RunEnd FileError(const std::string& message) const;
};

}  // namespace zyk::options
