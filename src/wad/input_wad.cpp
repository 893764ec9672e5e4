// Reading the WAD header and directory and locating the level's lumps.
#include "wad/input_wad.h"

#include <cerrno>
#include <cstring>

#include "base/run_end.h"
#include "base/text.h"
#include "platform/console.h"
#include "platform/files.h"

namespace zyk::wad {

namespace {

// One row of the lump table: the directory name to match, the label printed before the size, and
// the LevelLumps member that receives the place, so that one loop can reset, match and print every
// lump kind.
struct LumpKind {
  const char* name;
  const char* label;
  LumpPlace LevelLumps::*place;
};

// Each label is fifteen characters wide, so the right-justified sizes printed after them line up
// in one column.
constexpr LumpKind kLumpKinds[] = {
    {"REJECT", "REJECT Size:   ", &LevelLumps::reject},
    {"SSECTORS", "SSECTORS Size: ", &LevelLumps::ssectors},
    {"SECTORS", "SECTORS Size:  ", &LevelLumps::sectors},
    {"VERTEXES", "VERTICES Size: ", &LevelLumps::vertexes},
    {"LINEDEFS", "LINEDEFS Size: ", &LevelLumps::linedefs},
    {"SIDEDEFS", "SIDEDEFS Size: ", &LevelLumps::sidedefs},
};

// The file at `path` opened as a byte source; one that cannot be opened ends the run.
std::unique_ptr<const platform::ByteSource> OpenFile(const std::string& path, bool writable) {
  auto opened = platform::ByteFile::Open(path, writable);
  if (!opened) {
    // The reason is fetched before any message text is built, so it still describes the failed
    // open.
    const std::string reason = platform::SystemReason();
    Lines lines;
    lines << std::string("Unable to open ") + (writable ? "for writing" : "for reading") +
                 " the file: " + path;
    lines << "(" + reason + ")";
    throw Failure(lines);
  }
  // The opened file moves into a heap object owned by the returned pointer, so the source is never
  // null afterwards.
  return std::make_unique<platform::ByteFile>(std::move(*opened));
}

}  // namespace

// OpenFile throws instead of returning, so the delegated constructor always receives an open
// source.
InputWad::InputWad(platform::Console& console, const std::string& path, bool writable)
    : InputWad(console, OpenFile(path, writable)) {}

InputWad::InputWad(platform::Console& console, std::unique_ptr<const platform::ByteSource> source)
    : console_(console), source_(std::move(source)) {
  unsigned char header[kHeaderSize];
  // Only the four id bytes are read at first, so the id is checked before the directory count and
  // offset are read.
  source_->ReadAt(0, header, 4, "the WAD header");
  if (std::memcmp(header, "PWAD", 4) != 0 && std::memcmp(header, "IWAD", 4) != 0) {
    Lines lines;
    lines << "File not in recognized format:";
    lines << "The id in this file is \"" + std::string(reinterpret_cast<char*>(header), 4) + "\".";
    lines << "The id of the file should be \"PWAD\" or \"IWAD\".";
    throw Failure(lines);
  }
  source_->ReadAt(4, header + 4, 8, "the WAD header");
  // dirCount starts as the header's full count; ReadNextEntry counts it down as the scan goes on.
  lumps_.dirCount = ReadI32(header + 4);
  lumps_.dirOffset = ReadI32(header + 8);
  console_.PrintLine("Directory size: " + text::NumberText(lumps_.dirCount));
  console_.PrintLine("Directory pos:  " + text::NumberText(lumps_.dirOffset));
  console_.PrintLine("");

  // Computed in 64 bits: an offset near INT32_MAX plus a large count times the entry size would
  // overflow 32 bits and could pass the size check.
  const std::int64_t end =
      static_cast<std::int64_t>(lumps_.dirOffset) + std::int64_t{kDirEntrySize} * lumps_.dirCount;
  if (lumps_.dirCount < 0 || lumps_.dirOffset < 0 || end > source_->Size()) {
    Lines lines;
    // A negative count gets its own message; a negative offset and an end past the file size share
    // the second one.
    if (lumps_.dirCount < 0) {
      lines << "Error: the directory of " + source_->Name() + " has a negative number of entries.";
    } else {
      lines << "Error: the directory of " + source_->Name() + " lies beyond the end of the file.";
    }
    throw Failure(lines);
  }
  // One read instead of one per entry: a scan may pass thousands of them.
  directory_.resize(std::size_t{kDirEntrySize} * static_cast<std::size_t>(lumps_.dirCount));
  // A directory with zero entries reads nothing.
  if (!directory_.empty()) {
    source_->ReadAt(lumps_.dirOffset, directory_.data(), directory_.size(), "the directory");
  }
}

// Indices inside the directory read at open are decoded from memory; any other index, such as a
// negative one, is read from the file at dirOffset plus index times the entry size.
WadDirEntry InputWad::ReadEntry(std::int32_t index) const {
  const std::size_t offset = std::size_t{kDirEntrySize} * static_cast<std::size_t>(index);
  if (index >= 0 && offset < directory_.size()) return DecodeDirEntry(directory_.data() + offset);
  unsigned char raw[kDirEntrySize];
  source_->ReadAt(static_cast<std::int64_t>(lumps_.dirOffset) + std::int64_t{kDirEntrySize} * index,
                  raw, kDirEntrySize, "the directory");
  return DecodeDirEntry(raw);
}

WadDirEntry InputWad::ReadNextEntry() {
  // Reads at the cursor, then advances it and lowers dirCount, so each scan resumes where the last
  // one stopped and dirCount counts the entries still unread.
  const WadDirEntry entry = ReadEntry(nextEntry_);
  ++nextEntry_;
  --lumps_.dirCount;
  return entry;
}

void InputWad::FindLevelMarker(const LumpName& levelName) {
  // Starts from an empty name and reads entry after entry until the name matches or no unread
  // entries remain.
  LumpName current{};
  while (current != levelName && lumps_.dirCount > 0) current = ReadNextEntry().lumpName;
  // The run ends when the scan has used up every remaining entry.
  if (lumps_.dirCount == 0) {
    Lines lines;
    lines << "Directory entry: " + LumpNameText(levelName) + " was not found";
    lines.Raw("in file: ");
    lines << source_->Name();
    throw Failure(lines);
  }
}

void InputWad::LocateLevelLumps(LumpName& levelName) {
  // Every lump starts as not found (size -1), so only entries seen in this call count.
  for (const LumpKind& kind : kLumpKinds) (lumps_.*kind.place).size = -1;
  if (levelName == LumpName{}) {
    // With no level named, entries are read up to the first level marker, and its name is handed
    // back through levelName; if the entries run out first, the last name read is taken.
    LumpName current = MakeLumpName("12345678");
    while (!IsLevelMarker(current) && lumps_.dirCount > 0) current = ReadNextEntry().lumpName;
    levelName = current;
  }

  console_.PrintLine("\n\r---  WAD  directory   ---");
  // The count is fixed before the loop because ReadNextEntry lowers dirCount: with 10 unread
  // entries, a live bound would stop after 5.
  const std::int32_t count = lumps_.dirCount;
  for (std::int32_t i = 0; i < count; ++i) {
    const WadDirEntry entry = ReadNextEntry();
    // A later entry of the same name before the next marker overwrites the earlier one, so the
    // last one wins.
    for (const LumpKind& kind : kLumpKinds) {
      if (entry.lumpName != MakeLumpName(kind.name)) continue;
      console_.PrintLine(std::string(kind.label) +
                         text::RightJustify(text::NumberText(entry.lumpSize), 7));
      (lumps_.*kind.place) = LumpPlace{entry.filePos, entry.lumpSize};
    }
    // The next level marker ends this level's lumps; the scan consumes the marker entry itself.
    if (IsLevelMarker(entry.lumpName)) break;
  }
  console_.PrintLine("--- WAD directory end ---\n\r");

  // Builds the Failure from its lines; the caller throws it.
  auto missing = [](std::initializer_list<const char*> texts) {
    Lines lines;
    for (const char* t : texts) lines << t;
    return Failure(lines);
  };
  // SSECTORS is recorded and printed but not required; the other five lumps are.
  if (lumps_.reject.size == -1) {
    throw missing(
        {"This wad uses Id's own Reject map.", "Please use a nodebuilder before running ZYK."});
  }
  if (lumps_.sectors.size == -1) throw missing({"error: No sectors found in this file."});
  if (lumps_.vertexes.size == -1) throw missing({"Error: no vertexes found in this file."});
  if (lumps_.linedefs.size == -1) throw missing({"Error: No linedefs found in this file."});
  if (lumps_.sidedefs.size == -1) throw missing({"Error: No sidedefs found in this file."});

  CheckLumpInFile(lumps_.reject, "REJECT", levelName);
  CheckLumpInFile(lumps_.sectors, "SECTORS", levelName);
  CheckLumpInFile(lumps_.vertexes, "VERTEXES", levelName);
  CheckLumpInFile(lumps_.linedefs, "LINEDEFS", levelName);
  CheckLumpInFile(lumps_.sidedefs, "SIDEDEFS", levelName);
}

void InputWad::CheckLumpInFile(const LumpPlace& lump, const char* name,
                               const LumpName& level) const {
  // A 64-bit sum: pos 2,000,000,000 with size 500,000,000 would overflow 32 bits instead of
  // failing the size check.
  const std::int64_t end = static_cast<std::int64_t>(lump.pos) + lump.size;
  if (lump.pos < 0 || lump.size < 0 || end > source_->Size()) {
    Lines lines;
    lines << "Error: lump " + std::string(name) + " of level " + LumpNameText(level) +
                 " lies outside the file " + source_->Name() + ".";
    throw Failure(lines);
  }
}

}  // namespace zyk::wad
