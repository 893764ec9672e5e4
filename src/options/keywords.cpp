// Keyword recognition: deciding letters first, then the tail letter by letter.
#include "options/keywords.h"

#include "base/text.h"

namespace zyk::options {

namespace {

unsigned char ReadUpper(Scanner& scan) {
  return static_cast<unsigned char>(text::UpperChar(static_cast<char>(scan.Read())));
}

// Compares the rest of the keyword, `tail`, with the file; returns `keyword`.
Keyword Tail(Reader& reader, const char* tail, Keyword keyword) {
  for (const char* t = tail; *t != '\0'; ++t) {
    const unsigned char c = ReadUpper(reader.scan);
    if (c == static_cast<unsigned char>(*t)) continue;
    if (c == ' ' || c == kTab || c == kCarriageReturn) return keyword;
    if (c == kLineFeed) {
      reader.scan.PutBack();
      return keyword;
    }
    throw reader.SyntaxError();
  }
  return keyword;
}

// "R" or "B" followed by `c`, which continues neither keyword.
Keyword Dropped(Reader& reader, unsigned char c) {
  if (c == kLineFeed) reader.scan.PutBack();
  return Keyword::kDropped;
}

// After "N": NOMAP, NODOORS.
Keyword AfterN(Reader& reader) {
  if (ReadUpper(reader.scan) != 'O') throw reader.SyntaxError();
  const unsigned char c = ReadUpper(reader.scan);
  if (c == 'M') return Tail(reader, "AP", Keyword::kNoMap);
  if (c == 'D') return Tail(reader, "OORS", Keyword::kNoDoors);
  throw reader.SyntaxError();
}

// After "I": INCLUDE, INVERT.
Keyword AfterI(Reader& reader) {
  if (ReadUpper(reader.scan) != 'N') throw reader.SyntaxError();
  const unsigned char c = ReadUpper(reader.scan);
  if (c == 'C') return Tail(reader, "LUDE", Keyword::kInclude);
  if (c == 'V') return Tail(reader, "ERT", Keyword::kInvert);
  throw reader.SyntaxError();
}

// After "D": DISTANCE, DOORS.
Keyword AfterD(Reader& reader) {
  const unsigned char c = ReadUpper(reader.scan);
  if (c == 'I') return Tail(reader, "STANCE", Keyword::kDistance);
  if (c == 'O') return Tail(reader, "ORS", Keyword::kDoors);
  throw reader.SyntaxError();
}

// After "L": LINE, LENGTH, LEFT. After LEF only the T may follow, or the
// end of the word.
Keyword AfterL(Reader& reader) {
  Scanner& scan = reader.scan;
  unsigned char c = ReadUpper(scan);
  if (c == 'I') return Tail(reader, "NE", Keyword::kLine);
  if (c != 'E') throw reader.SyntaxError();
  c = ReadUpper(scan);
  if (c == 'N') return Tail(reader, "GTH", Keyword::kLength);
  if (c != 'F') throw reader.SyntaxError();
  c = ReadUpper(scan);
  if (c == 'T' || c == ' ' || c == kTab || c == kCarriageReturn) return Keyword::kLeft;
  if (c == kLineFeed) {
    scan.PutBack();
    return Keyword::kLeft;
  }
  throw reader.SyntaxError();
}

// After "R": REPORT, RIGHT; any other letter drops both.
Keyword AfterR(Reader& reader) {
  const unsigned char c = ReadUpper(reader.scan);
  if (c == 'E') return Tail(reader, "PORT", Keyword::kReport);
  if (c == 'I') return Tail(reader, "GHT", Keyword::kRight);
  return Dropped(reader, c);
}

// After "B": BAND, BLIND, BLOCK; a second letter other than A or L drops both.
Keyword AfterB(Reader& reader) {
  unsigned char c = ReadUpper(reader.scan);
  if (c == 'A') return Tail(reader, "ND", Keyword::kBand);
  if (c != 'L') return Dropped(reader, c);
  c = ReadUpper(reader.scan);
  if (c == 'I') return Tail(reader, "ND", Keyword::kBlind);
  if (c == 'O') return Tail(reader, "CK", Keyword::kBlock);
  throw reader.SyntaxError();
}

// After "P": PERFECT, PREPROCESS, PROCESS.
Keyword AfterP(Reader& reader) {
  unsigned char c = ReadUpper(reader.scan);
  if (c == 'E') return Tail(reader, "RFECT", Keyword::kPerfect);
  if (c != 'R') throw reader.SyntaxError();
  c = ReadUpper(reader.scan);
  if (c == 'E') return Tail(reader, "PROCESS", Keyword::kPreprocess);
  if (c == 'O') return Tail(reader, "CESS", Keyword::kProcess);
  throw reader.SyntaxError();
}

}  // namespace

Keyword RecogniseAfterE(Reader& reader, unsigned char second) {
  const unsigned char c = static_cast<unsigned char>(text::UpperChar(static_cast<char>(second)));
  if (c != 'X') throw reader.SyntaxError();
  return Tail(reader, "CLUDE", Keyword::kExclude);
}

Keyword RecogniseKeyword(Reader& reader, unsigned char first) {
  switch (first) {
    case 'G':
      return Tail(reader, "ROUP", Keyword::kGroup);
    case 'O':
      return Tail(reader, "NE", Keyword::kOne);
    case 'S':
      return Tail(reader, "AFE", Keyword::kSafe);
    case 'T':
      return Tail(reader, "RACE", Keyword::kTrace);
    case 'N':
      return AfterN(reader);
    case 'I':
      return AfterI(reader);
    case 'D':
      return AfterD(reader);
    case 'L':
      return AfterL(reader);
    case 'R':
      return AfterR(reader);
    case 'B':
      return AfterB(reader);
    case 'P':
      return AfterP(reader);
    default:
      throw reader.SyntaxError();
  }
}

}  // namespace zyk::options
