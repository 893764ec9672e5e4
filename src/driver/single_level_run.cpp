// The run over one level, with its console texts, map display and closing statistics.
#include "driver/single_level_run.h"

#include <memory>

#include "base/run_end.h"
#include "base/stop_flag.h"
#include "display/check_lines.h"
#include "display/map_display.h"
#include "display/progress.h"
#include "display/search_view.h"
#include "driver/key_watch.h"
#include "driver/level_check.h"
#include "driver/level_work.h"
#include "driver/picture_step.h"
#include "platform/files.h"
#include "platform/threads.h"
#include "reject/prepare.h"
#include "reject/report_file.h"
#include "reject/self_referencing.h"
#include "sight/sweep.h"
#include "wad/reject_writer.h"

namespace zyk::driver {

namespace {

// Takes one level through the LevelWork stages in a fixed order on the calling thread, using the
// run's console and keyboard, the map display, and the optional report file and check.
class SingleLevelRun {
 public:
  SingleLevelRun(const RunSettings& settings, const wad::LevelMarker& level, wad::InputWad& wad,
                 platform::Console& console, platform::Keyboard& keyboard)
      : work_(settings, level, wad, console, &keyboard),
        level_(level),
        wad_(wad),
        console_(console),
        keyboard_(keyboard) {}
  // The before-stop callback captures this, so it is cleared before the object goes away.
  ~SingleLevelRun() { keyboard_.SetBeforeStop(nullptr); }
  SingleLevelRun(const SingleLevelRun&) = delete;
  SingleLevelRun& operator=(const SingleLevelRun&) = delete;

  ExitStatus Execute() {
    // A stop first closes the map window, so a Ctrl-C that ends the run does not leave it open.
    keyboard_.SetBeforeStop([this] { display_.Close(); });
    work_.LocateLumps();
    work_.LoadModel();
    work_.ReadOptionFiles();
    // The check is made after LoadModel because it reads the existing lump and the level's lines
    // through the reader and matrix. It also comes after ReadOptionFiles, which forces -PERFECT
    // for a check.
    if (work_.settings().check) check_ = std::make_unique<LevelCheck>(work_);
    Prepare();
    Sweep();
    PostProcess();
    // A check returns before saving, so it never writes a WAD.
    if (check_) return FinishCheck();
    const RunSettings& settings = work_.settings();
    console_.PrintLine("\n\rSaving Changes to: " + settings.outputName);
    // The forced pairs are set again because post-processing may have cleared pairs of merged
    // sectors.
    work_.ApplyForcedPairs();
    const auto bytes = work_.matrix().Bytes();
    const wad::LevelTable table{level_.entry, {bytes.begin(), bytes.end()}};
    // The span holds exactly one table, tied to this level's directory entry.
    wad::SaveRejects(wad_, settings.outputName, {&table, 1}, console_);
    if (report_) report_->Close();
    WritePicture(settings, work_.Name(), false, PictureOf(work_));
    display::WriteClosingOutput(console_, work_.sectors().Count(),
                                work_.matrix().VisiblePairCount());
    return ExitStatus::kSuccess;
  }

 private:
  // A check writes no WAD: it tells its verdict (and lists every unsafe
  // pair in the report file when one was asked for).
  ExitStatus FinishCheck() {
    // The forced pairs are set here too, so the verdict compares the same table a normal run would
    // save.
    work_.ApplyForcedPairs();
    const reject::TableCheck result = check_->Finish(work_.matrix());
    console_.PrintLine("");
    console_.WriteResult(display::CheckBlock(work_.Name(), result, report_ != nullptr));
    if (report_) {
      report_->WriteText(display::CheckReport(work_.Name(), result));
      report_->Close();
    }
    WritePicture(work_.settings(), work_.Name(), false, PictureOf(work_));
    // An unsafe verdict gives its own exit status; a safe one gives success.
    return result.Unsafe() ? ExitStatus::kUnsafe : ExitStatus::kSuccess;
  }

  // "Preprocessing:", the report file, and the model made ready for the sweep.
  void Prepare() {
    const RunSettings& settings = work_.settings();
    console_.PrintLine("Preprocessing: " + settings.inputName);
    // A value below kNoReport means a report was asked for. The file sits beside the WAD with its
    // base name, so /maps/E1.WAD gives /maps/E1.RPT. A check writes no header because it writes
    // its own text at the end.
    if (settings.reportLength < kNoReport) {
      report_ = std::make_unique<reject::ReportFile>(
          settings.wadDir + settings.wadBaseName + ".RPT", stop_);
      if (!check_) report_->WriteHeader(settings.reportLength);
    }
    work_.PrepareForSweep();
  }

  // The map display, the sweep and the self-referencing sectors.
  void Sweep() {
    RunSettings& settings = work_.settings();
    // The check turns off the map in this level's copy of the settings.
    if (check_) settings.noMap = true;  // a check shows its verdict, not the search
    const platform::PathParts wadName = platform::SplitPath(settings.inputName);
    const std::string title = "zyk - " + wadName.base + wadName.ext + " " + work_.Name();
    // If the display cannot start, the run falls back to the console without a map.
    if (!settings.noMap && !display_.Start(work_.sectors(), title, keyboard_)) {
      settings.noMap = true;
    }
    if (settings.noMap) console_.PrintLine(display::SectorCountLine(work_.sectors().Count()));
    RunSweep();
    // A stopped sweep closes the display, closes a report file that failed, and ends the run, so
    // no WAD is saved.
    if (stop_.Requested()) {
      display_.Close();
      if (report_ && report_->Failed()) report_->Close();
      throw Stopped();
    }
    if (settings.noMap) {
      console_.PrintLine("");
    } else {
      display_.Close();
    }
    // Self-referencing sectors get sight after the sweep and before post-processing.
    reject::GiveSelfReferencingSectorsSight(work_.sectors(), work_.matrix());
  }

  // The sweep itself, told to the key watch, the map or the console, and
  // the report file.
  void RunSweep() {
    sight::ObserverList observers;
    KeyWatch keys(keyboard_, stop_);
    observers.Add(keys);
    display::SearchView view(display_);
    display::TraceView trace(display_, work_.sectors(), keyboard_, stop_);
    display::ProgressLine progress(console_);
    // The map views are used only when the map is shown; otherwise the progress line is used, and
    // only on a terminal. The report observes the sweep only outside a check.
    if (display_.Shown()) {
      observers.Add(view);
      observers.Add(trace);
    } else if (console_.IsTerminal()) {
      // Redrawn in place: only a terminal shows it as meant.
      observers.Add(progress);
    }
    if (report_ && !check_) observers.Add(*report_);
    const RunSettings& settings = work_.settings();
    sight::SweepSetup setup = reject::SweepSetupFor(work_.sectors(), settings);
    if (check_) check_->Attach(setup, observers);
    if (settings.reportLength < kNoReport) setup.reportFrom = settings.reportLength;
    // The map is drawn only by this thread, and a trace waits for keys.
    setup.live = display_.Shown() || AnySectorTraced();
    // A live sweep keeps one thread because only this thread draws and a trace waits for keys.
    // Otherwise the configured thread count is used.
    setup.threads = setup.live ? 1 : platform::ConfiguredThreads();
    sight::RunSweep(setup, work_.matrix(), observers, stop_);
  }

  bool AnySectorTraced() {
    // Returns true on the first sector marked for tracing, and false for a level where none is
    // marked.
    for (std::int32_t s = 0; s < work_.sectors().Count(); ++s) {
      if (work_.sectors()[s].trace) return true;
    }
    return false;
  }

  void PostProcess() {
    display::WritePostProcessingBar(console_, work_.lumps().sectors.size);
    // Each call prints a dot and returns false once a stop is requested, which makes PostProcess
    // return false.
    const bool done = work_.PostProcess([this] {
      console_.Write(".");
      return !keyboard_.StopRequested();
    });
    if (!done) throw Stopped();
    display::EndPostProcessingBar(console_);
  }

  LevelWork work_;
  const wad::LevelMarker level_;
  wad::InputWad& wad_;
  platform::Console& console_;
  platform::Keyboard& keyboard_;
  StopFlag stop_;
  std::unique_ptr<LevelCheck> check_;
  std::unique_ptr<reject::ReportFile> report_;
  // Declared last, the display is destroyed first, before the report, the check and the work.
  display::MapDisplay display_;
};

}  // namespace

ExitStatus RunSingleLevel(const RunSettings& settings, const wad::LevelMarker& level,
                          wad::InputWad& wad, platform::Console& console,
                          platform::Keyboard& keyboard) {
  // The temporary lives until the end of the full expression, so Execute finishes before the
  // destructor clears the callback.
  return SingleLevelRun(settings, level, wad, console, keyboard).Execute();
}

}  // namespace zyk::driver
