// Levels opened from WAD images in memory, and their models, as a run opens and builds them.
#pragma once

#include <memory>
#include <string>

#include "model/sector_table.h"
#include "platform/console.h"
#include "support/wad_builder.h"
#include "wad/input_wad.h"
#include "wad/level_reader.h"

namespace zyk::test {

// A level of a WAD image opened as a run opens it: the header read, the
// level found among the directory's markers, its linedef format taken from
// it (a BEHAVIOR lump means HEXEN), its lumps listed, checked and loaded.
// Bad input ends as in a run: RunEnd is thrown with the run's message.
class OpenLevel {
 public:
  // `level`: the marker of the level ("" takes the first level); `name`:
  // the WAD's name in messages.
  explicit OpenLevel(Bytes wad, const std::string& level = "",
                     const std::string& name = "level.wad");
  OpenLevel(const OpenLevel&) = delete;
  OpenLevel& operator=(const OpenLevel&) = delete;

  const wad::InputWad& wad() const { return wad_; }
  const wad::LevelReader& reader() const { return *reader_; }
  const wad::LumpName& levelName() const { return levelName_; }
  bool hexen() const { return hexen_; }

  // The sector table and the linedef pass over it, as a run makes them.
  struct Model {
    std::unique_ptr<model::SectorTable> sectors;
    bool warned = false;  // the linedef pass printed a warning
    std::string output;   // what the two printed
  };
  Model BuildModel() const;

 private:
  std::string listing_;  // what opening printed: the directory and the lumps
  platform::Console console_;
  wad::InputWad wad_;
  wad::LumpName levelName_{};
  bool hexen_ = false;
  std::unique_ptr<wad::LevelReader> reader_;
};

// The model of the first level of a WAD image.
std::unique_ptr<model::SectorTable> LoadModel(Bytes wad);
// The model of a level built in code (level MAP01 of a WAD of its own, with
// HEXEN linedefs when `hexen`).
std::unique_ptr<model::SectorTable> LoadModel(const LevelBuilder& level, bool hexen = false);

}  // namespace zyk::test
