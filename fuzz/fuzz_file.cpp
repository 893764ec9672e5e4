// Memory files for fuzzer inputs and the WAD assembler of the fuzz targets.
#include "fuzz_file.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zyk::fuzz {

// Creates an anonymous in-memory file and keeps a /proc/self/fd path to it, so code that opens
// files by name can read fuzzer bytes; any failure aborts the process.
MemoryFile::MemoryFile() {
  fd_ = ::memfd_create("zyk-fuzz", MFD_CLOEXEC);
  if (fd_ < 0) {
    std::perror("memfd_create");
    std::abort();
  }
  path_ = "/proc/self/fd/" + std::to_string(fd_);
}

MemoryFile::~MemoryFile() {
  if (fd_ >= 0) ::close(fd_);
}

void MemoryFile::Set(const std::uint8_t* data, std::size_t n) {
  // Truncating to zero first keeps a shorter input from leaving the tail of the previous one
  // behind.
  if (::ftruncate(fd_, 0) != 0) std::abort();
  std::size_t done = 0;
  while (done < n) {
    // Writes at an explicit offset and loops over partial writes; a zero-byte write aborts instead
    // of looping forever.
    const ssize_t put = ::pwrite(fd_, data + done, n - done, static_cast<off_t>(done));
    if (put <= 0) std::abort();
    done += static_cast<std::size_t>(put);
  }
}

// Little-endian, low byte first: 0x1234 becomes 34 12.
void PutI16(Bytes& out, int v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void PutI32(Bytes& out, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}

// Builds a 12-byte header (the four magic bytes, the lump count and the directory offset), then
// each lump's data, then 16-byte directory entries of offset, size and a name zero-padded or cut
// to 8 bytes.
Bytes AssembleWad(const std::vector<std::pair<std::string, Bytes>>& lumps) {
  Bytes wad = {'P', 'W', 'A', 'D'};
  PutI32(wad, static_cast<std::int32_t>(lumps.size()));
  PutI32(wad, 0);  // the directory offset, set below
  Bytes directory;
  for (const auto& [name, data] : lumps) {
    PutI32(directory, static_cast<std::int32_t>(wad.size()));
    PutI32(directory, static_cast<std::int32_t>(data.size()));
    char field[8] = {};
    std::memcpy(field, name.data(), name.size() < 8 ? name.size() : 8);
    directory.insert(directory.end(), field, field + 8);
    wad.insert(wad.end(), data.begin(), data.end());
  }
  const auto offset = static_cast<std::uint32_t>(wad.size());
  // Patches the header's directory offset at bytes 8-11 once every lump's size is known.
  for (int i = 0; i < 4; ++i) wad[8 + i] = static_cast<std::uint8_t>(offset >> (8 * i));
  wad.insert(wad.end(), directory.begin(), directory.end());
  return wad;
}

bool ParseLevelInput(const std::uint8_t* data, std::size_t size, LevelInput& level) {
  if (size < 7) return false;
  level.flags = data[0];
  level.hexen = (data[0] & 1) != 0;
  std::size_t at = 7;
  auto take = [&](std::size_t wanted) {
    // Clamps each request to the bytes left, so later lumps may come out short or empty.
    const std::size_t n = std::min(wanted, size - at);
    Bytes lump(data + at, data + at + n);
    at += n;
    return lump;
  };
  Bytes sectors = take(static_cast<std::size_t>(data[1] | data[2] << 8));
  Bytes vertexes = take(static_cast<std::size_t>(data[3] | data[4] << 8));
  Bytes linedefs = take(static_cast<std::size_t>(data[5] | data[6] << 8));
  Bytes sidedefs = take(size - at);
  // Only whole 26-byte records count: 52 bytes give 2 sectors and a REJECT of (4 + 7) / 8 = 1
  // byte.
  const std::size_t sectorCount = sectors.size() / 26;
  level.wad = AssembleWad({
      {"MAP01", {}},
      {"LINEDEFS", std::move(linedefs)},
      {"SIDEDEFS", std::move(sidedefs)},
      {"VERTEXES", std::move(vertexes)},
      {"SECTORS", std::move(sectors)},
      {"REJECT", Bytes((sectorCount * sectorCount + 7) / 8, 0)},
  });
  return true;
}

}  // namespace zyk::fuzz
