// Fuzzer inputs as files the library can open by path, and a tiny WAD assembler.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zyk::fuzz {

using Bytes = std::vector<std::uint8_t>;

// A file in memory (memfd) reachable by a /proc/self/fd path, reused for
// every input of the process; no disk traffic and nothing left behind.
class MemoryFile {
 public:
  MemoryFile();
  ~MemoryFile();
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  // Replaces the whole contents with `n` bytes of `data`.
  void Set(const std::uint8_t* data, std::size_t n);
  const std::string& path() const { return path_; }

 private:
  int fd_ = -1;
  std::string path_;
};

// Little-endian field writers.
void PutI16(Bytes& out, int v);
void PutI32(Bytes& out, std::int32_t v);

// Lumps in order, the directory at the end (as WAD tools usually write it).
Bytes AssembleWad(const std::vector<std::pair<std::string, Bytes>>& lumps);

// A level's lumps as the model and level targets take them: byte 0 holds
// flags (bit 0: HEXEN linedefs; the rest is for the target), bytes 1-6 the
// sizes of SECTORS, VERTEXES and LINEDEFS (uint16 each, cut to what is
// there), then those lumps' bytes in that order; the rest is SIDEDEFS. The
// WAD holds them as level MAP01 with a zero-filled REJECT of the right size,
// so vertex and sidedef numbers beyond their lumps read the lumps and the
// directory behind them, or the end of the file.
struct LevelInput {
  std::uint8_t flags = 0;
  bool hexen = false;
  Bytes wad;
};
// False when the input is too short to hold the flags and sizes.
bool ParseLevelInput(const std::uint8_t* data, std::size_t size, LevelInput& level);

}  // namespace zyk::fuzz
