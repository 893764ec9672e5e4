// The input WAD: header, directory scan, and the level's lumps.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/byte_source.h"
#include "wad/wad_format.h"

namespace zyk::platform {
class Console;
}

namespace zyk::wad {

// Position and size of one lump; size -1 = not found.
struct LumpPlace {
  std::int32_t pos = 0;
  std::int32_t size = -1;
};

// The header's directory count and offset and the level's lumps.
struct LevelLumps {
  // Entries not yet read by the directory scan.
  std::int32_t dirCount = 0;
  std::int32_t dirOffset = 0;
  LumpPlace reject;
  LumpPlace ssectors;
  LumpPlace sectors;
  LumpPlace vertexes;
  LumpPlace linedefs;
  LumpPlace sidedefs;
};

// The open input WAD. The directory is read into memory at once; it is
// scanned entry by entry from where the previous search stopped, as the
// level options and the listing need it.
class InputWad {
 public:
  // Reads the WAD from `source`: checks the identification, prints the
  // directory size and position.
  InputWad(platform::Console& console, std::unique_ptr<const platform::ByteSource> source);
  // The same for the file at `path`, opened for reading (and writing when
  // `writable`); a file that cannot be opened ends the run.
  InputWad(platform::Console& console, const std::string& path, bool writable);

  // Searches on from the current entry for the marker `levelName`; a
  // marker that is not found ends the run.
  void FindLevelMarker(const LumpName& levelName);

  // Takes the first marker when no level was named (filling `levelName`),
  // lists the level's lumps and validates them.
  void LocateLevelLumps(LumpName& levelName);

  const LevelLumps& lumps() const { return lumps_; }
  // The bytes of the WAD; their name (the file's path) is used in messages.
  const platform::ByteSource& source() const { return *source_; }

  // Reads directory entry `index` (0-based) of the header's directory.
  WadDirEntry ReadEntry(std::int32_t index) const;

 private:
  WadDirEntry ReadNextEntry();
  void CheckLumpInFile(const LumpPlace& lump, const char* name, const LumpName& level) const;

  platform::Console& console_;
  std::unique_ptr<const platform::ByteSource> source_;
  LevelLumps lumps_;
  std::int32_t nextEntry_ = 0;
  // The header's directory as read when the WAD was opened.
  std::vector<unsigned char> directory_;
};

}  // namespace zyk::wad
