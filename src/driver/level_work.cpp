// The stages of one level around the sweep.
#include "driver/level_work.h"

#include "base/run_end.h"
#include "base/text.h"
#include "model/model_builder.h"
#include "platform/files.h"
#include "reject/postprocess.h"
#include "reject/prepare.h"

namespace zyk::driver {

LevelWork::LevelWork(const RunSettings& settings, const wad::LevelMarker& level, wad::InputWad& wad,
                     platform::Console& console, platform::Keyboard* keyboard)
    : settings_(settings), level_(level), wad_(wad), console_(console), keyboard_(keyboard) {
  // settings_ is this level's own copy, so this and later writes (format, paths, report length)
  // affect no other level.
  settings_.levelName = level.name;
}

void LevelWork::LocateLumps() {
  // -HEXEN given for a level without BEHAVIOR is an error. Otherwise the format always follows the
  // level, whether or not -HEXEN was given.
  if (settings_.hexenGiven && !level_.hexen) {
    Lines lines;
    lines << "Error: -HEXEN was given, but level " + Name() +
                 " has no BEHAVIOR lump, so it is not a HEXEN level.";
    lines << "Leave -HEXEN out: the format is taken from the level. See zyk --help.";
    throw Failure(lines);
  }
  settings_.doomFormat = !level_.hexen;
  settings_.linedefSize = level_.hexen ? wad::kHexenLinedefSize : wad::kDoomLinedefSize;
  // Both lookups depend on the level name stored in the constructor.
  wad_.FindLevelMarker(settings_.levelName);
  wad_.LocateLevelLumps(settings_.levelName);
}

void LevelWork::LoadModel() {
  // The count is checked first, so an empty or oversized level fails before any reader or matrix
  // is built.
  const std::int32_t sectorCount = CheckSectorCount();
  // A size that is not a whole number of records only warns. For example, 100 bytes of 14-byte
  // records leaves 2 over.
  if (wad_.lumps().linedefs.size % settings_.linedefSize != 0) WarnLinedefSize();
  // Stop checks fall between the stages and are skipped without a keyboard, as in worker threads.
  if (keyboard_ != nullptr) keyboard_->CheckForStop();
  reader_ = std::make_unique<wad::LevelReader>(wad_, settings_.levelName, settings_.doomFormat);
  sectors_ = model::BuildSectorTable(*reader_, console_);
  // The matrix is sized by the count already checked above.
  matrix_ = std::make_unique<model::RejectMatrix>(sectorCount);
  if (keyboard_ != nullptr) keyboard_->CheckForStop();
  linedefWarnings_ = model::ReadLinedefs(*sectors_, *reader_, console_);
  if (keyboard_ != nullptr) keyboard_->CheckForStop();
}

std::int32_t LevelWork::CheckSectorCount() const {
  // Integer division drops a partial trailing sector record.
  const std::int32_t sectorCount = wad_.lumps().sectors.size / wad::kSectorSize;
  Lines lines;
  if (sectorCount == 0) {
    lines << "Error: level " + Name() + " has no sectors.";
    throw Failure(lines);
  }
  if (sectorCount > wad::kMaxSectors) {
    lines << "Error: level " + Name() + " has " + text::NumberText(sectorCount) +
                 " sectors; at most " + text::NumberText(wad::kMaxSectors) + " are supported.";
    throw Failure(lines);
  }
  return sectorCount;
}

void LevelWork::WarnLinedefSize() {
  if (settings_.doomFormat) {
    console_.ErrorLine("The size of the LINEDEF structure isn't a multiple of 14.");
    console_.ErrorLine("Are you sure this is a DOOM wad?");
    console_.ErrorLine("Please use the -hexen option if it's a HEXEN wad.\n\r");
  } else {
    console_.ErrorLine("The size of the LINEDEF structure isn't a multiple of 16.");
    console_.ErrorLine("Are you sure this is a HEXEN wad?");
    console_.ErrorLine("Don't use the -hexen option if it's a DOOM (2) or Heretic wad.\n\r");
  }
  // This flag feeds Warned() even when no key pause happens.
  sizeWarning_ = true;
  Pause();
}

void LevelWork::Pause() {
  // Pauses only when a keyboard was given; a run without one never waits here.
  if (keyboard_ != nullptr) keyboard_->PauseForKey(console_);
}

void LevelWork::ReadOptionFiles() {
  // The ZYK environment variable wins. Otherwise the program's path is cut after its last '/', so
  // "/opt/zyk/zyk" gives "/opt/zyk/"; a path with no '/' gives an empty directory.
  settings_.configDir = platform::GetEnv("ZYK");
  if (settings_.configDir.empty()) {
    const std::string self = platform::ProgramPath();
    const std::size_t slash = self.rfind('/');
    settings_.configDir = slash == std::string::npos ? std::string() : self.substr(0, slash + 1);
  }
  // The report length is reset before the option files are read, so a report comes only from them.
  settings_.reportLength = kNoReport;
  const platform::PathParts parts = platform::SplitPath(settings_.inputName);
  settings_.wadDir = parts.dir;
  settings_.wadBaseName = parts.base;
  // The context needs the sectors, matrix and reader, so LoadModel must have run first. forced_
  // collects the pairs that ApplyForcedPairs sets later.
  options::OptionContext context{settings_, *sectors_, *matrix_, forced_, *reader_, console_};
  options::ReadOptionFiles(context);
  // A check searches sector by sector: merging only adds sight, which
  // would hide pairs the existing table rejects wrongly.
  if (settings_.check) settings_.perfect = true;
  // Told after anything the option files print, although the warnings came
  // from the linedef pass before them.
  if (linedefWarnings_) {
    console_.ErrorLine("Warnings were reported.");
    Pause();
  }
  if (keyboard_ != nullptr) keyboard_->CheckForStop();
}

std::vector<std::uint8_t> LevelWork::ExistingReject() const {
  const wad::LumpPlace& reject = wad_.lumps().reject;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(reject.size));
  // An empty REJECT lump is not read and gives an empty vector.
  if (!bytes.empty()) wad_.source().ReadAt(reject.pos, bytes.data(), bytes.size(), "lump REJECT");
  return bytes;
}

void LevelWork::PrepareForSweep() { reject::PrepareForSweep(*sectors_, settings_); }

bool LevelWork::PostProcess(const std::function<bool()>& progress) {
  // Forced pairs are set before post-processing, and callers set them again afterwards.
  ApplyForcedPairs();
  return reject::PostProcess(*sectors_, *matrix_, progress);
}

void LevelWork::ApplyForcedPairs() {
  // Each call sets every forced pair as rejected, whatever the matrix held before.
  for (const auto& [from, to] : forced_.pairs) matrix_->SetRejected(from, to);
}

}  // namespace zyk::driver
