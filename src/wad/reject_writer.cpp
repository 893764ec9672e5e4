// Putting new REJECT lumps into a WAD's contents, in place or with the data behind them moved.
#include "wad/reject_writer.h"

#include <climits>
#include <cstdint>
#include <vector>

#include "base/run_end.h"
#include "platform/console.h"
#include "platform/replacement_file.h"
#include "wad/wad_edit.h"

namespace zyk::wad {

namespace {

// Where a level's REJECT lump stands in the edited contents: the last
// REJECT entry after its marker and before the next marker.
LumpPlace FindReject(const WadEdit& edit, std::int32_t markerEntry) {
  unsigned char header[kHeaderSize];
  edit.ReadAt(0, header, kHeaderSize);
  const std::int32_t dirCount = ReadI32(header + 4);
  const std::int32_t dirOffset = ReadI32(header + 8);
  const LumpName rejectName = MakeLumpName("REJECT");
  LumpPlace reject;
  for (std::int32_t i = markerEntry + 1; i < dirCount; ++i) {
    unsigned char raw[kDirEntrySize];
    edit.ReadAt(static_cast<std::int64_t>(dirOffset) + std::int64_t{kDirEntrySize} * i, raw,
                kDirEntrySize);
    const WadDirEntry entry = DecodeDirEntry(raw);
    if (entry.lumpName == rejectName) reject = {entry.filePos, entry.lumpSize};
    if (IsLevelMarker(entry.lumpName)) break;
  }
  return reject;
}

// A REJECT lump too small for the table: it grows to `needed` bytes, and
// everything from the old lump on moves `delta` bytes towards the end.
struct Growth {
  std::int64_t rejectPos;
  std::int64_t needed;
  std::int64_t delta;
};

// Moves the header's directory offset when the directory lay behind the old
// lump; returns where the directory now starts.
std::int32_t MoveDirectoryOffset(WadEdit& edit, const Growth& growth) {
  unsigned char header[kHeaderSize];
  edit.ReadAt(0, header, kHeaderSize);
  std::int32_t dirOffset = ReadI32(header + 8);
  if (dirOffset < growth.rejectPos) return dirOffset;
  dirOffset = static_cast<std::int32_t>(dirOffset + growth.delta);
  std::vector<std::uint8_t> field(4);
  WriteI32(field.data(), dirOffset);
  edit.Replace(8, 4, std::move(field));
  return dirOffset;
}

// Corrects every entry of the directory at `dirOffset` (as many as the
// header counts): lumps behind the old REJECT moved by delta, and the
// level's REJECT keeps its position with the new size.
void CorrectDirectory(WadEdit& edit, std::int32_t dirOffset, const Growth& growth,
                      const std::string& wadName) {
  unsigned char header[kHeaderSize];
  edit.ReadAt(0, header, kHeaderSize);
  const std::int32_t dirCount = ReadI32(header + 4);
  const std::int64_t bytes = std::int64_t{kDirEntrySize} * (dirCount < 0 ? 0 : dirCount);
  if (dirOffset < 0 || dirOffset + bytes > edit.Size()) {
    Lines lines;
    lines << "Error: the directory of " + wadName + " lies outside the file.";
    throw Failure(lines);
  }
  std::vector<std::uint8_t> entries(static_cast<std::size_t>(bytes));
  edit.ReadAt(dirOffset, entries.data(), entries.size());
  const LumpName rejectName = MakeLumpName("REJECT");
  for (std::size_t at = 0; at < entries.size(); at += kDirEntrySize) {
    WadDirEntry entry = DecodeDirEntry(entries.data() + at);
    if (entry.filePos >= growth.rejectPos) {
      entry.filePos = static_cast<std::int32_t>(entry.filePos + growth.delta);
    }
    if (entry.lumpName == rejectName && entry.filePos == growth.rejectPos + growth.delta) {
      entry.lumpSize = static_cast<std::int32_t>(growth.needed);
      entry.filePos = static_cast<std::int32_t>(entry.filePos - growth.delta);
    }
    WriteI32(entries.data() + at, entry.filePos);
    WriteI32(entries.data() + at + 4, entry.lumpSize);
  }
  edit.Replace(dirOffset, bytes, std::move(entries));
}

// Puts one level's table into the contents.
void PutReject(WadEdit& edit, const LevelTable& level, const std::string& target,
               const std::string& wadName, platform::Console& console) {
  const LumpPlace reject = FindReject(edit, level.markerEntry);
  const auto needed = static_cast<std::int64_t>(level.table.size());
  if (needed <= reject.size) {
    // The table over the start of the old lump, then 255 for the rest of it.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(reject.size), 0xFF);
    std::copy(level.table.begin(), level.table.end(), bytes.begin());
    edit.Replace(reject.pos, reject.size, std::move(bytes));
    return;
  }
  console.PrintLine("Previous REJECT size wrong. Relocating REJECT map.");
  const Growth growth{reject.pos, needed, needed - reject.size};
  if (edit.Size() + growth.delta > INT32_MAX) {
    Lines lines;
    lines << "Error: the new REJECT lump would make " + target + " larger than a WAD file can be.";
    throw Failure(lines);
  }
  edit.Replace(reject.pos, reject.size, level.table);
  const std::int32_t dirOffset = MoveDirectoryOffset(edit, growth);
  CorrectDirectory(edit, dirOffset, growth, wadName);
}

}  // namespace

void SaveRejects(const InputWad& wad, const std::string& target, std::span<const LevelTable> tables,
                 platform::Console& console) {
  WadEdit edit(wad.source());
  for (const LevelTable& level : tables) {
    PutReject(edit, level, target, wad.source().Name(), console);
  }
  platform::ReplacementFile out(target);
  edit.WriteTo(out);
  out.Commit();
}

}  // namespace zyk::wad
