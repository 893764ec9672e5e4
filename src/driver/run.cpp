// The run sequence: every phase in its fixed order, and how a run ends.
#include "driver/run.h"

#include <memory>
#include <new>
#include <optional>

#include "base/run_end.h"
#include "base/run_settings.h"
#include "base/stop_flag.h"
#include "base/text.h"
#include "display/map_display.h"
#include "display/progress.h"
#include "display/search_view.h"
#include "driver/command_line.h"
#include "driver/key_watch.h"
#include "model/model_builder.h"
#include "model/reject_matrix.h"
#include "model/sector_table.h"
#include "options/option_files.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/replacement_file.h"
#include "platform/threads.h"
#include "reject/postprocess.h"
#include "reject/prepare.h"
#include "reject/report_file.h"
#include "reject/self_referencing.h"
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
    PostProcess();
    console_.PrintLine("\n\rSaving Changes to: " + settings_.outputName);
    // Again, for the pairs from merged sectors that post-processing cleared
    // when it gave them their representative's sight.
    ApplyForcedPairs();
    wad::SaveReject(*wad_, settings_.outputName, matrix_->Bytes(), console_);
    if (report_) report_->Close();
    display::WriteClosingOutput(console_, sectors_->Count(), matrix_->VisiblePairCount());
  }

 private:
  // The arguments, the output name and the level's lumps.
  void ReadCommandLine(const std::vector<std::string>& args) {
    ParseCommandLine(args, settings_, console_, wad_);
    // The WAD that will be replaced must be writable; say so before any work.
    platform::CheckReplaceable(settings_.outputName);
    wad_->LocateLevelLumps(settings_.levelName);
  }

  // The sector table, the matrix and the linedef pass.
  void LoadLevel() {
    const std::int32_t sectorCount = CheckSectorCount();
    if (wad_->lumps().linedefs.size % settings_.linedefSize != 0) WarnLinedefSize();
    keyboard_.CheckForStop();
    level_ = std::make_unique<wad::LevelReader>(*wad_, settings_.levelName, settings_.doomFormat);
    sectors_ = model::BuildSectorTable(*level_, console_);
    matrix_ = std::make_unique<model::RejectMatrix>(sectorCount);
    keyboard_.CheckForStop();
    warningsReported_ = model::ReadLinedefs(*sectors_, *level_, console_);
    keyboard_.CheckForStop();
  }

  // The level's number of sectors, which must be at least 1 and fit the
  // 16-bit sector numbers.
  std::int32_t CheckSectorCount() const {
    const std::int32_t sectorCount = wad_->lumps().sectors.size / wad::kSectorSize;
    const std::string levelText = wad::LumpNameText(settings_.levelName);
    Lines lines;
    if (sectorCount == 0) {
      lines << "Error: level " + levelText + " has no sectors.";
      throw Failure(lines);
    }
    if (sectorCount > wad::kMaxSectors) {
      lines << "Error: level " + levelText + " has " + text::NumberText(sectorCount) +
                   " sectors; at most " + text::NumberText(wad::kMaxSectors) + " are supported.";
      throw Failure(lines);
    }
    return sectorCount;
  }

  void WarnLinedefSize() {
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

  // ZYK.CFG and the WAD's own option file, then the warnings.
  void ReadOptionFiles() {
    settings_.configDir = platform::GetEnv("ZYK");
    if (settings_.configDir.empty()) {
      const std::string self = platform::ProgramPath();
      const std::size_t slash = self.rfind('/');
      settings_.configDir = slash == std::string::npos ? std::string() : self.substr(0, slash + 1);
    }
    settings_.reportLength = kNoReport;
    const platform::PathParts parts = platform::SplitPath(settings_.inputName);
    settings_.wadDir = parts.dir;
    settings_.wadBaseName = parts.base;
    options::OptionContext context{settings_, *sectors_, *matrix_, forced_, *level_, console_};
    options::ReadOptionFiles(context);
    if (warningsReported_) {
      console_.PrintLine("Warnings were reported.");
      keyboard_.PauseForKey(console_);
    }
    keyboard_.CheckForStop();
  }

  // The report file, preprocessing, compaction and the length limit.
  void PrepareModel() {
    console_.PrintLine("Preprocessing: " + settings_.inputName);
    if (settings_.reportLength < kNoReport) {
      report_ = std::make_unique<reject::ReportFile>(
          settings_.wadDir + settings_.wadBaseName + ".RPT", settings_.reportLength, stop_);
    }
    reject::PrepareForSweep(*sectors_, settings_);
  }

  // The map display, the sweep and the self-referencing sectors.
  void Sweep() {
    if (!settings_.noMap && !display_.Start(*sectors_, settings_.configDir, keyboard_)) {
      settings_.noMap = true;
    }
    if (settings_.noMap) console_.PrintLine(display::SectorCountLine(sectors_->Count()));
    RunSweep();
    if (stop_.Requested()) {
      display_.Close();
      if (report_ && report_->Failed()) report_->Close();
      throw Stopped();
    }
    if (settings_.noMap) {
      console_.PrintLine("");
    } else {
      display_.Close();
    }
    reject::GiveSelfReferencingSectorsSight(*sectors_, *matrix_);
  }

  // The sweep itself, told to the key watch, the map or the console, and
  // the report file.
  void RunSweep() {
    sight::ObserverList observers;
    KeyWatch keys(keyboard_, stop_);
    observers.Add(keys);
    display::SearchView view(display_);
    display::TraceView trace(display_, *sectors_, keyboard_, stop_);
    display::ProgressLine progress(console_);
    if (display_.Shown()) {
      observers.Add(view);
      observers.Add(trace);
    } else {
      observers.Add(progress);
    }
    if (report_) observers.Add(*report_);
    sight::SweepSetup setup{*sectors_};
    setup.limits.doorLimit = settings_.doorLimit;
    setup.limits.maxDistanceSquared = std::int64_t{settings_.maxDistance} * settings_.maxDistance;
    if (settings_.reportLength < kNoReport) setup.reportFrom = settings_.reportLength;
    // The map is drawn only by this thread, and a trace waits for keys.
    setup.threads = display_.Shown() || AnySectorTraced() ? 1 : platform::ConfiguredThreads();
    sight::RunSweep(setup, *matrix_, observers, stop_);
  }

  bool AnySectorTraced() const {
    for (std::int32_t s = 0; s < sectors_->Count(); ++s) {
      if ((*sectors_)[s].trace) return true;
    }
    return false;
  }

  // The pairs the option files force to be rejected, then post-processing:
  // merged sectors take their representative's sight, without the pairs it
  // was forced to reject.
  void PostProcess() {
    ApplyForcedPairs();
    display::WritePostProcessingBar(console_, wad_->lumps().sectors.size);
    const bool done = reject::PostProcess(*sectors_, *matrix_, [this] {
      console_.Write(".");
      return !keyboard_.StopRequested();
    });
    if (!done) throw Stopped();
  }

  void ApplyForcedPairs() {
    for (const auto& [from, to] : forced_.pairs) matrix_->SetRejected(from, to);
  }

  platform::Console& console_;
  platform::Keyboard& keyboard_;
  RunSettings settings_;
  std::optional<wad::InputWad> wad_;
  std::unique_ptr<wad::LevelReader> level_;
  std::unique_ptr<model::SectorTable> sectors_;
  std::unique_ptr<model::RejectMatrix> matrix_;
  options::ForcedRejectPairs forced_;
  StopFlag stop_;
  std::unique_ptr<reject::ReportFile> report_;
  display::MapDisplay display_;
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
