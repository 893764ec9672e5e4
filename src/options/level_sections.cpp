// Level headers and the skipping of sections written for other levels.
#include "options/level_sections.h"

#include <cstddef>

#include "base/text.h"

namespace zyk::options {

namespace {

unsigned char Upper(unsigned char c) {
  return static_cast<unsigned char>(text::UpperChar(static_cast<char>(c)));
}

bool IsSeparator(unsigned char c) {
  return c == kTab || c == kLineFeed || c == kCarriageReturn || c == ' ' || c == '#' || c == ',' ||
         c == ';';
}

// The level name's character at `index` (0-based, 0 to 7).
unsigned char LevelChar(const Reader& reader, std::size_t index) {
  return static_cast<unsigned char>(reader.context.settings.levelName[index]);
}

// Reads the rest of a header word up to a separator (consumed; a line feed
// is left for the line counter) or the end of the file, comparing each
// character, upper-cased, with the level name from `index` on. True when
// `matched` was true and every character was equal; a word longer than the
// eight characters of a level name never matches.
bool RestOfHeaderMatches(Reader& reader, std::size_t index, bool matched) {
  Scanner& scan = reader.scan;
  while (!scan.Ended()) {
    const unsigned char c = scan.Read();
    if (IsSeparator(c)) {
      if (c == kLineFeed) scan.PutBack();
      break;
    }
    if (index >= 8 || Upper(c) != LevelChar(reader, index)) matched = false;
    ++index;
  }
  return matched;
}

}  // namespace

void MFormHeader(Reader& reader) {
  if (!RestOfHeaderMatches(reader, 1, true)) SkipForeignSection(reader);
}

void EFormHeader(Reader& reader, unsigned char digit) {
  if (digit == LevelChar(reader, 1)) {
    if (!RestOfHeaderMatches(reader, 2, true)) SkipForeignSection(reader);
    return;
  }
  if (Upper(reader.scan.Read()) != 'M') throw reader.SyntaxError();
  RestOfHeaderMatches(reader, 3, false);
  SkipForeignSection(reader);
}

void SkipForeignSection(Reader& reader) {
  Scanner& scan = reader.scan;
  while (!scan.Ended()) {
    const unsigned char c = Upper(scan.Read());
    switch (c) {
      case ' ':
      case kTab:
      case kCarriageReturn:
        break;
      case kLineFeed:
        ++reader.state.lineNumber;
        break;
      case '#':
        scan.SkipRestOfLine();
        ++reader.state.lineNumber;
        break;
      case 'E':
        // Only the four characters of an EnMx header are examined; at the
        // first mismatch they are dropped (a line feed stays to be counted).
        if (Upper(scan.ReadKeepingLineFeed()) == LevelChar(reader, 1) &&
            Upper(scan.ReadKeepingLineFeed()) == 'M' &&
            Upper(scan.ReadKeepingLineFeed()) == LevelChar(reader, 3)) {
          return;
        }
        break;
      case 'M':
        if (RestOfHeaderMatches(reader, 1, c == LevelChar(reader, 0))) return;
        break;
      default:
        scan.SkipRestOfLine();
        ++reader.state.lineNumber;
        break;
    }
  }
}

}  // namespace zyk::options
