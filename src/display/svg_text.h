// Text pieces of an SVG file: escaped character data, base64, fixed-point numbers.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zyk::display {

// `text` as XML character data or attribute value: &, <, >, " and ' as
// entities; control characters XML does not allow and bytes that are not
// part of well-formed UTF-8 become '?'.
std::string XmlText(std::string_view text);

// Standard base64 (A-Z a-z 0-9 + /, padded with '='), as JavaScript's atob reads it.
std::string Base64(std::span<const std::uint8_t> bytes);

// hundredths / 100 with exactly two decimals ("1.05", "-0.50", "12.00").
std::string HundredthsText(std::int64_t hundredths);

}  // namespace zyk::display
