// List numbers and free integers.
#include "options/number_readers.h"

#include <string>

#include "base/text.h"

namespace zyk::options {

namespace {

// List numbers this large are always out of range, whatever the limit.
constexpr std::int32_t kListNumberCeiling = 32768;

std::int32_t ReadListNumber(Reader& reader, std::int32_t limit, bool first) {
  Scanner& scan = reader.scan;
  unsigned char c = ' ';
  while ((c == ' ' || c == kTab || c == ',' || (first && c == ')')) && !scan.LineEnded()) {
    c = scan.Read();
  }
  if (first && c == '(') return kListOpen;
  // A comment after the list: left for the reader, which skips it.
  if (c == '#') scan.PutBack();
  if (!IsDigit(c)) return kListEnd;
  std::int32_t value = 0;
  for (;;) {
    // Saturates: anything from the ceiling on is a range error anyway.
    if (value < kListNumberCeiling) value = value * 10 + (c - '0');
    if (scan.LineEnded()) break;
    c = scan.Read();
    if (!IsDigit(c)) break;
  }
  if (value >= limit || value >= kListNumberCeiling) throw reader.RangeError();
  return value;
}

}  // namespace

std::int32_t ReadFirstListNumber(Reader& reader, std::int32_t limit) {
  return ReadListNumber(reader, limit, true);
}

std::int32_t ReadNextListNumber(Reader& reader, std::int32_t limit) {
  return ReadListNumber(reader, limit, false);
}

std::int32_t ReadFreeInteger(Reader& reader, IntegerField field, const char* what) {
  Scanner& scan = reader.scan;
  while (!scan.Ended() && scan.Peek() <= ' ') scan.Read();
  if (scan.Ended()) return 0;
  std::string token;
  while (!scan.Ended() && scan.Peek() > ' ') token += static_cast<char>(scan.Read());

  const text::NumberParse number = text::ParseNumber(token);
  if (!number.ok) {
    throw reader.FileError("\"" + token + "\" is not a number (" + what +
                           " wants a decimal or $hexadecimal integer of 32 bits).");
  }
  std::int32_t low = INT32_MIN;
  std::int32_t high = INT32_MAX;
  if (field == IntegerField::kInt16) {
    low = INT16_MIN;
    high = INT16_MAX;
  } else if (field == IntegerField::kByte) {
    low = 0;
    high = 255;
  }
  if (number.value < low || number.value > high) {
    throw reader.FileError(token + " is out of range for " + what + " (" + text::NumberText(low) +
                           " to " + text::NumberText(high) + ").");
  }
  return number.value;
}

}  // namespace zyk::options
