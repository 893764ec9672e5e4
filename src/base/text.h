// Text utilities: upper-casing, number syntax and formatting.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zyk::text {

// Upper-case form of every byte of code page 437: a-z and the seven accented
// small letters that have a capital there; every other byte maps to itself.
extern const std::array<unsigned char, 256> kUpperCaseTable;

inline char UpperChar(char c) {
  return static_cast<char>(kUpperCaseTable[static_cast<unsigned char>(c)]);
}

// Each byte replaced by its upper-case form; the result is cut to 80 bytes.
std::string UpperCase(std::string_view s);
// n spaces, at most 80.
std::string Spaces(int n);
// Decimal text of v, with a leading "-" when negative.
std::string NumberText(std::int64_t v);
// s preceded by spaces up to `width` when shorter; cut to 80 bytes.
std::string RightJustify(std::string_view s, int width);

// Result of converting a text by the number syntax: optional leading spaces,
// an optional sign, then decimal digits or "$" and hexadecimal digits.
struct NumberParse {
  bool ok = false;
  std::int32_t value = 0;
  // 1-based position of the character at which the conversion failed
  // (counting the skipped spaces); 0 when ok.
  std::size_t failPos = 0;
};
NumberParse ParseNumber(std::string_view s);

// True when the whole of s converts to a 32-bit integer.
inline bool IsNumber(std::string_view s) { return ParseNumber(s).ok; }
// The value of s; when s does not convert, the value of the part in front
// of the failing character when that part converts; otherwise 0.
std::int32_t NumberValue(std::string_view s);

// The smaller of a and b (a when equal).
inline std::int16_t SmallerOf(std::int16_t a, std::int16_t b) { return b < a ? b : a; }

// True when UpperCase(part) occurs in UpperCase(s).
bool ContainsText(std::string_view s, std::string_view part);

}  // namespace zyk::text
