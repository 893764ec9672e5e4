// The option-file character scanner.
#include "options/scanner.h"

#include <algorithm>

namespace zyk::options {

namespace {

// Word separators for the error reports: space, TAB, comma, CR, LF and Ctrl-Z.
bool SeparatesWords(unsigned char c) {
  return c == ' ' || c == kTab || c == ',' || c == kCarriageReturn || c == kLineFeed ||
         c == kEndOfFile;
}

}  // namespace

std::string Scanner::WordAtFault() const {
  std::size_t at = pos_ < bytes_.size() ? pos_ : bytes_.size();
  // Back from the last character read over separators, not past a line feed.
  while (at > 0 && SeparatesWords(Byte(at - 1)) && Byte(at - 1) != kLineFeed) --at;
  // Only separators lie back to the start of the file or the line, so there is no word to show and
  // the report says "at the end of the line".
  if (at == 0 || Byte(at - 1) == kLineFeed) return std::string();
  std::size_t end = at;
  while (end < bytes_.size() && !SeparatesWords(Byte(end))) ++end;
  // The byte at at-1 is part of the word; the loop walks back to the word's first byte.
  std::size_t begin = at - 1;
  while (begin > 0 && !SeparatesWords(Byte(begin - 1))) --begin;
  constexpr std::size_t kMostShown = 40;
  // The word is cut to 40 bytes so that a long run of junk does not flood the report.
  return std::string(bytes_.substr(begin, std::min(end - begin, kMostShown)));
}

void Scanner::SkipRestOfLine() {
  while (!Ended()) {
    const unsigned char c = Read();
    if (c == kLineFeed) return;
    if (c == kCarriageReturn) {
      // The LF after a CR is consumed too, so a CR LF is one line end; a lone CR also ends the
      // line.
      if (Peek() == kLineFeed) Read();
      return;
    }
  }
}

}  // namespace zyk::options
