// Escaping, base64 and number texts for the SVG picture.
#include "display/svg_text.h"

namespace zyk::display {

namespace {

// Length of the well-formed UTF-8 sequence at the start of `s`, 0 if none.
std::size_t Utf8Length(std::string_view s) {
  // Callers pass a non-empty view, since s[0] is read unchecked. The lead byte picks the length:
  // 0xc2..0xdf gives 2, 0xe0..0xef gives 3, 0xf0..0xf4 gives 4. Any other lead byte (0x80..0xc1,
  // 0xf5..0xff) returns 0. Only the second byte's range is narrowed by lo and hi; later bytes must
  // lie in 0x80..0xbf.
  const auto b0 = static_cast<unsigned char>(s[0]);
  std::size_t len = 0;
  unsigned char lo = 0x80;
  unsigned char hi = 0xbf;  // range of the second byte
  if (b0 >= 0xc2 && b0 <= 0xdf) {
    len = 2;
  } else if (b0 >= 0xe0 && b0 <= 0xef) {
    len = 3;
    // For example, E0 A0 80 is accepted with length 3, but E0 9F 80 returns 0.
    if (b0 == 0xe0) lo = 0xa0;  // no overlong forms
    if (b0 == 0xed) hi = 0x9f;  // no surrogates
  } else if (b0 >= 0xf0 && b0 <= 0xf4) {
    len = 4;
    if (b0 == 0xf0) lo = 0x90;
    if (b0 == 0xf4) hi = 0x8f;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text counts as malformed.
  if (s.size() < len) return 0;
  for (std::size_t i = 1; i < len; ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < (i == 1 ? lo : 0x80) || b > (i == 1 ? hi : 0xbf)) return 0;
  }
  return len;
}

}  // namespace

// ASCII bytes are escaped one at a time. A well-formed multi-byte sequence is copied whole;
// otherwise a single '?' replaces only the lead byte, and the next byte is examined afresh, so
// "\xC3A" becomes "?A".
std::string XmlText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x80) {
      const std::size_t len = Utf8Length(text.substr(i));
      out += len == 0 ? std::string_view("?") : text.substr(i, len);
      i += len == 0 ? 1 : len;
      continue;
    }
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        // Tab, LF and CR pass through; every other byte below 0x20, and DEL, becomes '?'.
        out += (u < 0x20 && c != '\t' && c != '\n' && c != '\r') || u == 0x7f ? '?' : c;
    }
    ++i;
  }
  return out;
}

// Each full group of three bytes gives four digits, taking 6 bits at a time from a 24-bit value;
// for example "Man" gives "TWFu".
std::string Base64(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    for (int shift : {18, 12, 6, 0}) out += kDigits[(v >> shift) & 63];
  }
  // One leftover byte gives two digits and "=="; two leftover bytes give three digits and "=".
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    std::uint32_t v = static_cast<std::uint32_t>(bytes[i]) << 16;
    if (rest == 2) v |= static_cast<std::uint32_t>(bytes[i + 1]) << 8;
    out += kDigits[(v >> 18) & 63];
    out += kDigits[(v >> 12) & 63];
    out += rest == 2 ? kDigits[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// The value is negated in unsigned arithmetic, so even INT64_MIN has a magnitude. For example, -50
// gives "-0.50" and 105 gives "1.05".
std::string HundredthsText(std::int64_t hundredths) {
  const bool negative = hundredths < 0;
  const std::uint64_t v = negative ? 0 - static_cast<std::uint64_t>(hundredths)
                                   : static_cast<std::uint64_t>(hundredths);
  const std::uint64_t frac = v % 100;
  std::string s = negative ? "-" : "";
  s += std::to_string(v / 100);
  s += '.';
  s += static_cast<char>('0' + frac / 10);
  s += static_cast<char>('0' + frac % 10);
  return s;
}

}  // namespace zyk::display
