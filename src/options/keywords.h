// Recognising the option files' keywords from their deciding letters and tails.
#pragma once

#include "options/reader.h"

namespace zyk::options {

enum class Keyword {
  kGroup,
  kNoMap,
  kNoDoors,
  kExclude,
  kInclude,
  kInvert,
  kDistance,
  kDoors,
  kLength,
  kLine,
  kLeft,
  kReport,
  kRight,
  kBand,
  kBlind,
  kBlock,
  kOne,
  kSafe,
  kPerfect,
  kPreprocess,
  kProcess,
  kTrace,
  // "R" or "B" followed by a letter that continues neither keyword: both
  // characters are dropped without a report.
  kDropped,
};

// Recognises the keyword whose first letter `first` (upper-cased) was just
// read, reading its further deciding letters and its tail. The tail may be
// cut short by a space, TAB or CR (consumed) or a line feed (left for the
// line counter); when the whole tail matched, the next character is not
// read. Anything else is a syntax error (thrown).
Keyword RecogniseKeyword(Reader& reader, unsigned char first);

// The same for a word starting with "E" whose second character `second`
// (not a digit) was already read: only "EX" continues a keyword.
Keyword RecogniseAfterE(Reader& reader, unsigned char second);

}  // namespace zyk::options
