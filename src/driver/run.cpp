// The run sequence: every phase in its fixed order, and how a run ends.
#include "driver/run.h"

#include <memory>
#include <new>
#include <optional>

#include "driver/command_line.h"
#include "driver/progress.h"
#include "driver/run_settings.h"
#include "driver/text.h"
#include "model/compaction.h"
#include "model/model_builder.h"
#include "model/sector_table.h"
#include "options/option_files.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/replacement_file.h"
#include "platform/run_end.h"
#include "reject/map_display.h"
#include "reject/postprocess.h"
#include "reject/preprocess.h"
#include "reject/reject_matrix.h"
#include "reject/report_file.h"
#include "sight/sweep.h"
#include "wad/input_wad.h"
#include "wad/level_reader.h"
#include "wad/reject_writer.h"

namespace zyk::driver {

namespace {

// The state of one run, alive from start-up to the end of the run.
class Run {
 public:
  Run(platform::Console& console, platform::Keyboard& keyboard)
      : console_(console), keyboard_(keyboard) {}
  ~Run() { keyboard_.SetBeforeStop(nullptr); }
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  void Execute(const std::vector<std::string>& args) {
    keyboard_.SetBeforeStop([this] { display_.Close(); });
    ReadCommandLine(args);
    LoadLevel();
    ReadOptionFiles();
    PrepareModel();
    Sweep();
    ApplyForcedPairs();
    WritePostProcessingBar(console_, wad_->lumps().sectors.size);
    reject::PostProcess(*sectors_, *matrix_, console_, keyboard_);
    console_.PrintLine("\n\rSaving Changes to: " + settings_.outputName);
    ApplyForcedPairs();
    wad::SaveReject(*wad_, settings_.outputName, matrix_->Bytes(), console_);
    if (report_) report_->Close();
    WriteClosingOutput(console_, sectors_->Count(), matrix_->VisiblePairCount());
  }

 private:
  // Steps 1 to 4: settings, arguments, the output name and the level's lumps.
  void ReadCommandLine(const std::vector<std::string>& args) {
    ParseCommandLine(args, settings_, console_, wad_);
    // The WAD that will be replaced must be writable; say so before any work.
    platform::CheckReplaceable(settings_.outputName);
    wad_->LocateLevelLumps(settings_.levelName);
  }

  // Steps 5 to 7: the sector table, the matrix and the linedef pass.
  void LoadLevel() {
    warningsReported_ = false;
    const wad::LevelLumps& lumps = wad_->lumps();
    const std::int32_t sectorCount = lumps.sectors.size / wad::kSectorSize;
    const std::string levelText = wad::LumpNameText(settings_.levelName);
    if (sectorCount == 0) {
      Lines lines;
      lines << "Error: level " + levelText + " has no sectors.";
      throw Failure(lines);
    }
    if (sectorCount > wad::kMaxSectors) {
      Lines lines;
      lines << "Error: level " + levelText + " has " + text::NumberText(sectorCount) +
                   " sectors; at most " + text::NumberText(wad::kMaxSectors) + " are supported.";
      throw Failure(lines);
    }
    if (lumps.linedefs.size % settings_.linedefSize != 0) {
      if (settings_.doomFormat) {
        console_.PrintLine("The size of the LINEDEF structure isn't a multiple of 14.");
        console_.PrintLine("Are you sure this is a DOOM wad?");
        console_.PrintLine("Please use the -hexen option if it's a HEXEN wad.\n\r");
      } else {
        console_.PrintLine("The size of the LINEDEF structure isn't a multiple of 16.");
        console_.PrintLine("Are you sure this is a HEXEN wad?");
        console_.PrintLine("Don't use the -hexen option if it's a DOOM (2) or Heretic wad.\n\r");
      }
      keyboard_.PauseForKey(console_);
    }
    keyboard_.CheckForStop();

    level_ = std::make_unique<wad::LevelReader>(*wad_, settings_.levelName, settings_.doomFormat);
    sectors_ = model::BuildSectorTable(*level_, console_);
    matrix_ = std::make_unique<reject::RejectMatrix>(sectorCount);
    keyboard_.CheckForStop();
    warningsReported_ = model::ReadLinedefs(*sectors_, *level_, console_);
    keyboard_.CheckForStop();
  }

  // Steps 8 and 9: ZYK.CFG and the WAD's own option file, then the warnings.
  void ReadOptionFiles() {
    settings_.configDir = platform::GetEnv("ZYK");
    if (settings_.configDir.empty()) {
      const std::string self = platform::ProgramPath();
      const std::size_t slash = self.rfind('/');
      settings_.configDir = slash == std::string::npos ? std::string() : self.substr(0, slash + 1);
    }
    reportDistance_ = 2000;
    const platform::PathParts parts = platform::SplitPath(settings_.inputName);
    settings_.wadDir = parts.dir;
    settings_.wadBaseName = parts.base;
    options::OptionContext context{settings_, *sectors_, *matrix_, forced_,
                                   *level_,   reportDistance_, console_};
    options::ReadOptionFiles(context);

    if (warningsReported_) {
      console_.PrintLine("Warnings were reported.");
      keyboard_.PauseForKey(console_);
    }
    keyboard_.CheckForStop();
  }

  // Steps 10 to 14: the door rule, the report file, preprocessing, the
  // compaction of the line lists and the length limit.
  void PrepareModel() {
    model::SectorTable& sectors = *sectors_;
    if (settings_.doorLimit < 1000) {
      for (std::int32_t i = 0; i < sectors.Count(); ++i) {
        if (sectors[i].isClosed) sectors[i].mergeable = false;
      }
    }
    console_.PrintLine("Preprocessing: " + settings_.inputName);
    if (reportDistance_ < 2000) {
      report_ = std::make_unique<reject::ReportFile>(
          settings_.wadDir + settings_.wadBaseName + ".RPT", reportDistance_);
    }
    if (!settings_.perfect) reject::Preprocess(sectors, settings_.preprocessLevel);
    model::CompactLineLists(sectors);
    if (settings_.lengthLimit >= 0) {
      for (std::int32_t i = 0; i < sectors.Count(); ++i) {
        model::SectorRecord& s = sectors[i];
        if (s.maxLength == -1 && s.minLength < settings_.lengthLimit) {
          s.maxLength = settings_.lengthLimit;
        }
      }
    }
  }

  // Steps 15 to 17: the map display and the sweep.
  void Sweep() {
    if (!settings_.noMap && !display_.Start(*sectors_, settings_.configDir, keyboard_)) {
      settings_.noMap = true;
    }
    if (settings_.noMap) console_.PrintLine(SectorCountLine(sectors_->Count()));
    sight::SweepContext context{*sectors_, *matrix_, settings_, report_.get(), reportDistance_,
                                display_,  console_, keyboard_};
    sight::RunSweep(context);
    if (settings_.noMap) {
      console_.PrintLine("");
    } else {
      display_.Close();
    }
    sight::GiveSelfReferencingSectorsSight(*sectors_, *matrix_);
  }

  // Steps 18 and 21: the pairs the option files force to be rejected.
  void ApplyForcedPairs() {
    for (const auto& [from, to] : forced_.pairs) matrix_->SetRejected(from, to);
  }

  platform::Console& console_;
  platform::Keyboard& keyboard_;
  RunSettings settings_;
  std::optional<wad::InputWad> wad_;
  std::unique_ptr<wad::LevelReader> level_;
  std::unique_ptr<model::SectorTable> sectors_;
  std::unique_ptr<reject::RejectMatrix> matrix_;
  options::ForcedRejectPairs forced_;
  std::int16_t reportDistance_ = 2000;
  std::unique_ptr<reject::ReportFile> report_;
  reject::MapDisplay display_;
  bool warningsReported_ = false;
};

}  // namespace

int Main(const std::vector<std::string>& args, platform::Console& console,
         platform::Keyboard& keyboard) {
  try {
    Run(console, keyboard).Execute(args);
    console.Flush();
    return static_cast<int>(ExitStatus::kSuccess);
  } catch (const RunEnd& end) {
    console.Write(end.text());
    console.Flush();
    return static_cast<int>(end.status());
  } catch (const std::bad_alloc&) {
    console.PrintLine("Error: out of memory.");
    console.Flush();
    return static_cast<int>(ExitStatus::kFailure);
  }
}

int Main(const std::vector<std::string>& args) {
  platform::InstallSignalHandlers();
  platform::Console console;
  platform::Keyboard keyboard;
  return Main(args, console, keyboard);
}

}  // namespace zyk::driver
