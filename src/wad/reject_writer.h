// Writing the new REJECT lump into the WAD or its copy.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "wad/input_wad.h"

namespace zyk::platform {
class Console;
}

namespace zyk::wad {

// Writes the WAD with the new REJECT lump to `target` (the input WAD itself
// or the output file). When the old lump is at least as large, the table
// overwrites its first bytes and the rest of the old lump becomes 255; when
// it is smaller, everything from the old lump on moves towards the end by
// the difference, and the header and every directory entry behind the lump
// are corrected. The new file is complete and on disk before it replaces
// the target.
void SaveReject(const InputWad& wad, const std::string& target,
                std::span<const std::uint8_t> table, platform::Console& console);

}  // namespace zyk::wad
