// Reading numbers from option files: sector and linedef lists, free integers.
#pragma once

#include <cstdint>

#include "options/reader.h"

namespace zyk::options {

// Results of the list readers besides a number.
inline constexpr std::int32_t kListEnd = -1;
inline constexpr std::int32_t kListOpen = -2;

// Reads the first number of a list: decimal digits after spaces, TABs,
// commas and ")". Returns the number, kListOpen for a "(", or kListEnd when
// no number stands there (that character is consumed unless the line has
// ended). A number not below `limit`, or of 32768 or more, is a range
// error (thrown). The character ending a number is consumed, a line end not.
std::int32_t ReadFirstListNumber(Reader& reader, std::int32_t limit);

// Reads a further number of a list: as ReadFirstListNumber, but ")" is not
// skipped and "(" ends the list.
std::int32_t ReadNextListNumber(Reader& reader, std::int32_t limit);

// Reads a whole list (an opening "(" allowed) and calls action(number) for
// each number in the order written. A list never continues on the next line;
// a list without a number is an error (EmptyList).
template <typename Action>
void ForEachListed(Reader& reader, std::int32_t limit, Action action) {
  std::int32_t n = ReadFirstListNumber(reader, limit);
  if (n == kListOpen) n = ReadNextListNumber(reader, limit);
  if (n == kListEnd) throw reader.EmptyList();
  while (n != kListEnd) {
    action(n);
    n = ReadNextListNumber(reader, limit);
  }
}

// The field a free integer is read into; a value outside it ends the run.
enum class IntegerField {
  kInt16,  // -32768 to 32767
  kInt32,  // any value that reads
  kByte,   // 0 to 255
};

// Reads one integer token: skips every character at or below space (line
// ends too, which are then not counted), then takes everything up to the
// next such character (not consumed). The token must be a signed decimal
// or "$" hexadecimal number of 32 bits whose value fits `field`; otherwise
// the run ends with a report naming `what` (the command). Returns 0 at the
// end of the file.
std::int32_t ReadFreeInteger(Reader& reader, IntegerField field, const char* what);

}  // namespace zyk::options
