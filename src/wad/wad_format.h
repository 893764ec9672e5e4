// WAD file layouts and little-endian field access.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace zyk::wad {

// Header: identification "PWAD"/"IWAD" (4 bytes), directory entry count
// (int32 at 4), directory position (int32 at 8).
inline constexpr int kHeaderSize = 12;
// Directory entry: lump position (int32 at 0), size (int32 at 4), name
// (8 bytes at 8, zero-padded).
inline constexpr int kDirEntrySize = 16;
// SECTORS record: floor height (int16 at 0), ceiling height (int16 at 2).
inline constexpr int kSectorSize = 26;
// VERTEXES record: x (int16 at 0), y (int16 at 2).
inline constexpr int kVertexSize = 4;
// SIDEDEFS record: sector number (int16 at 28).
inline constexpr int kSidedefSize = 30;
inline constexpr int kSidedefSectorOffset = 28;
// LINEDEFS record, DOOM/Heretic: start vertex (uint16 at 0), end vertex
// (uint16 at 2), flags (at 4), right sidedef (at 10), left sidedef (at 12).
inline constexpr int kDoomLinedefSize = 14;
// LINEDEFS record, HEXEN: as DOOM up to the flags; right sidedef at 12,
// left sidedef at 14.
inline constexpr int kHexenLinedefSize = 16;
// Flag bit of a two-sided linedef.
inline constexpr std::uint16_t kTwoSidedFlag = 4;
// Sidedef number meaning "no sidedef".
inline constexpr std::uint16_t kNoSidedef = 0xFFFF;
// Most sectors a level may have: sector numbers are signed 16-bit.
inline constexpr std::int32_t kMaxSectors = 32767;

inline std::int16_t ReadI16(const unsigned char* p) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
}
inline std::uint16_t ReadU16(const unsigned char* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::int32_t ReadI32(const unsigned char* p) {
  return static_cast<std::int32_t>(
      static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
      (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24));
}
inline void WriteI32(unsigned char* p, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  p[0] = static_cast<unsigned char>(u);
  p[1] = static_cast<unsigned char>(u >> 8);
  p[2] = static_cast<unsigned char>(u >> 16);
  p[3] = static_cast<unsigned char>(u >> 24);
}

// An 8-byte lump name, compared over all 8 bytes.
using LumpName = std::array<char, 8>;

// The name padded with zero bytes to 8.
inline LumpName MakeLumpName(std::string_view text) {
  LumpName name{};
  std::memcpy(name.data(), text.data(), text.size() < 8 ? text.size() : 8);
  return name;
}

// The name's text up to its first zero byte.
inline std::string LumpNameText(const LumpName& name) {
  std::size_t n = 0;
  while (n < 8 && name[n] != 0) ++n;
  return std::string(name.data(), n);
}

// A level marker: ExMy (first byte E, third M) or MAPxx (first three MAP).
inline bool IsLevelMarker(const LumpName& name) {
  return (name[0] == 'E' && name[2] == 'M') || (name[0] == 'M' && name[1] == 'A' && name[2] == 'P');
}

struct WadDirEntry {
  std::int32_t filePos = 0;
  std::int32_t lumpSize = 0;
  LumpName lumpName{};
};

inline WadDirEntry DecodeDirEntry(const unsigned char* p) {
  WadDirEntry e;
  e.filePos = ReadI32(p);
  e.lumpSize = ReadI32(p + 4);
  std::memcpy(e.lumpName.data(), p + 8, 8);
  return e;
}

}  // namespace zyk::wad
