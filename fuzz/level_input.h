// The level the model and level fuzz targets read from their input: its lumps in a WAD image.
#pragma once

#include <cstddef>
#include <cstdint>

#include "support/wad_builder.h"

namespace zyk::fuzz {

using test::Bytes;

// A level's lumps as the model and level targets take them: byte 0 holds
// flags (bit 0: HEXEN linedefs; the rest is for the target), bytes 1-6 the
// sizes of SECTORS, VERTEXES and LINEDEFS (uint16 each, cut to what is
// there), then those lumps' bytes in that order; the rest is SIDEDEFS. The
// WAD holds them as level MAP01 with a zero-filled REJECT of the right size
// (and an empty BEHAVIOR lump, which makes it a HEXEN level, when bit 0 is
// set), so vertex and sidedef numbers beyond their lumps read the lumps and
// the directory behind them, or the end of the WAD.
struct LevelInput {
  std::uint8_t flags = 0;
  Bytes wad;
};
// False when the input is too short to hold the flags and sizes.
bool ParseLevelInput(const std::uint8_t* data, std::size_t size, LevelInput& level);

}  // namespace zyk::fuzz
