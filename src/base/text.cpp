// Text utilities shared by every subsystem.
#include "base/text.h"

namespace zyk::text {

namespace {

// Starts from the identity map so that every byte not set below upper-cases to itself, then
// overwrites a-z and the accented entries with their capitals.
constexpr std::array<unsigned char, 256> MakeUpperCaseTable() {
  std::array<unsigned char, 256> table{};
  for (int i = 0; i < 256; ++i) table[i] = static_cast<unsigned char>(i);
  for (int c = 'a'; c <= 'z'; ++c) table[c] = static_cast<unsigned char>(c - 'a' + 'A');
  table[129] = 154;  // u with diaeresis
  table[130] = 144;  // e with acute
  table[132] = 142;  // a with diaeresis
  table[134] = 143;  // a with ring
  table[145] = 146;  // ae
  table[148] = 153;  // o with diaeresis
  table[164] = 165;  // n with tilde
  return table;
}

// The one length limit that UpperCase, Spaces and RightJustify cut to.
constexpr std::size_t kTextCut = 80;

// Accepts digits of either case; -1 tells ParseNumber that the character is not a hexadecimal
// digit.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

const std::array<unsigned char, 256> kUpperCaseTable = MakeUpperCaseTable();

// The input is cut to 80 bytes before mapping, so ContainsText cannot find text that lies past
// byte 80.
std::string UpperCase(std::string_view s) {
  std::string out(s.substr(0, kTextCut));
  for (char& c : out) c = UpperChar(c);
  return out;
}

// Clamps n into 0..80, so a negative width gives an empty string.
std::string Spaces(int n) {
  if (n < 0) n = 0;
  if (n > static_cast<int>(kTextCut)) n = kTextCut;
  return std::string(static_cast<std::size_t>(n), ' ');
}

std::string NumberText(std::int64_t v) { return std::to_string(v); }

// "42" at width 5 gives "   42"; when s is at least `width` long, no spaces are added, and the
// result keeps only its first 80 bytes.
std::string RightJustify(std::string_view s, int width) {
  std::string out;
  if (static_cast<int>(s.size()) < width) out = Spaces(width - static_cast<int>(s.size()));
  out += s;
  if (out.size() > kTextCut) out.resize(kTextCut);
  return out;
}

// `fail` records at + 1, the 1-based position of the offending character or one past the end when
// the text ran out: "  " fails with failPos 3.
NumberParse ParseNumber(std::string_view s) {
  NumberParse result;
  std::size_t i = 0;
  auto fail = [&](std::size_t at) {
    result.ok = false;
    result.value = 0;
    result.failPos = at + 1;
    return result;
  };
  while (i < s.size() && s[i] == ' ') ++i;
  if (i == s.size()) return fail(i);
  bool negative = false;
  if (s[i] == '+' || s[i] == '-') {
    negative = s[i] == '-';
    ++i;
    if (i == s.size()) return fail(i);
  }
  std::uint32_t value = 0;
  if (s[i] == '$') {
    ++i;
    if (i == s.size()) return fail(i);
    for (; i < s.size(); ++i) {
      const int d = HexDigit(s[i]);
      if (d < 0) return fail(i);
      // If any of the top four bits is set, another digit would shift them out, so eight digits
      // fit: "$FFFFFFFF" converts and becomes -1 through the cast at the end.
      if (value >> 28) return fail(i);  // a set bit would leave the 32 bits
      value = (value << 4) | static_cast<std::uint32_t>(d);
    }
  } else {
    if (s[i] < '0' || s[i] > '9') return fail(i);
    for (; i < s.size(); ++i) {
      if (s[i] < '0' || s[i] > '9') return fail(i);
      const std::uint64_t next = std::uint64_t{value} * 10 + static_cast<std::uint32_t>(s[i] - '0');
      // Decimal values stop below 2^31: "2147483647" converts and "2147483648" fails at its last
      // digit.
      if (next >= (std::uint64_t{1} << 31)) return fail(i);
      value = static_cast<std::uint32_t>(next);
    }
  }
  // Negating in unsigned arithmetic wraps without overflow: "-5" gives 2^32 - 5, which the cast
  // below turns back into -5.
  if (negative) value = 0u - value;
  result.ok = true;
  result.value = static_cast<std::int32_t>(value);
  result.failPos = 0;
  return result;
}

std::int32_t NumberValue(std::string_view s) {
  const NumberParse whole = ParseNumber(s);
  if (whole.ok) return whole.value;
  // A failed parse always has failPos >= 1, so failPos - 1 cannot wrap. For example, "12x" fails
  // with failPos 3 and its front "12" gives 12, while "2147483648" fails with failPos 10 and gives
  // 214748364.
  const NumberParse front = ParseNumber(s.substr(0, whole.failPos - 1));
  return front.ok ? front.value : 0;
}

// An empty `part` is found in any s, because find of an empty string returns 0.
bool ContainsText(std::string_view s, std::string_view part) {
  return UpperCase(s).find(UpperCase(part)) != std::string::npos;
}

}  // namespace zyk::text
