// The option-file character scanner.
#include "options/scanner.h"

namespace zyk::options {

void Scanner::SkipRestOfLine() {
  while (!Ended()) {
    const unsigned char c = Read();
    if (c == kLineFeed) return;
    if (c == kCarriageReturn) {
      if (Peek() == kLineFeed) Read();
      return;
    }
  }
}

}  // namespace zyk::options
