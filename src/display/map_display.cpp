// Map display: the level and the search drawn into a canvas shown in a window.
#include "display/map_display.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "base/text.h"
#include "platform/keyboard.h"
#include "platform/window.h"

namespace zyk::display {

namespace {

// The map area: x 0..kAreaRight, y 0..kAreaBottom.
constexpr std::int32_t kAreaRight = 600;
constexpr std::int32_t kAreaBottom = 460;

// The window shows new drawing at most this often (about 60 times a second).
constexpr auto kPresentInterval = std::chrono::milliseconds(16);
// The window's events are looked at no more often than this from the
// keyboard's polls, which the sweep makes very often.
constexpr auto kPollInterval = std::chrono::milliseconds(10);
// How long a wait for a window key sleeps between looks at the stop flag.
constexpr int kWaitSliceMs = 100;

// See the class comment: a test aid that keeps the window open.
constexpr const char* kHoldVariable = "ZYK_TEST_HOLD_MAP";
constexpr auto kHoldLimit = std::chrono::seconds(60);

}  // namespace

MapDisplay::MapDisplay() = default;

MapDisplay::~MapDisplay() { CloseWindow(); }

bool MapDisplay::Start(const model::SectorTable& sectors, const std::string& title,
                       platform::Keyboard& keyboard) {
  CloseWindow();
  shown_ = false;
  canvas_.Clear();
  window_ = platform::Window::Open(title, canvas_.Pixels(), Canvas::kWidth, Canvas::kHeight);
  if (!window_) return false;
  keyboard_ = &keyboard;
  keyboard.AttachWindow([this] { PollWindow(); }, [this] { WaitForWindowKey(); });
  Begin(sectors);
  Present(Clock::now());
  return true;
}

void MapDisplay::StartOffscreen(const model::SectorTable& sectors) {
  CloseWindow();
  canvas_.Clear();
  Begin(sectors);
}

void MapDisplay::Begin(const model::SectorTable& sectors) {
  shown_ = true;
  extents_ = sectors.extents;
  // Equal extents would divide by zero; every point of such an axis lies
  // at its minimum, so any span maps it to the edge.
  spanX_ = extents_.maxX > extents_.minX ? extents_.maxX - extents_.minX : 1;
  spanY_ = extents_.maxY > extents_.minY ? extents_.maxY - extents_.minY : 1;
  DrawAllSectors(sectors, 15, 1);
  SetDrawColour(15);
  std::string count = "(";
  count += text::NumberText(sectors.Count());
  count += ')';
  DrawStatusText(40, 0, count);
}

void MapDisplay::Close() {
  if (!shown_) return;
  if (window_) {
    Present(Clock::now());
    HoldForTest();
  }
  CloseWindow();
  shown_ = false;
}

void MapDisplay::CloseWindow() {
  if (keyboard_ != nullptr) keyboard_->DetachWindow();
  keyboard_ = nullptr;
  window_.reset();
}

ScreenPoint MapDisplay::ToScreen(model::MapPoint p) const {
  // At most 65535 * 600 in the products: 32 bits suffice.
  const std::int32_t x = (std::int32_t{p.x} - extents_.minX) * kAreaRight / spanX_;
  const std::int32_t y = kAreaBottom - (std::int32_t{p.y} - extents_.minY) * kAreaBottom / spanY_;
  return {x, y};
}

void MapDisplay::SetDrawColour(int colour) { colour_ = static_cast<std::uint8_t>(colour & 15); }

void MapDisplay::DrawMapLine(model::MapPoint a, model::MapPoint b) {
  const ScreenPoint from = ToScreen(a);
  const ScreenPoint to = ToScreen(b);
  canvas_.DrawLine(from.x, from.y, to.x, to.y, colour_);
  AfterDrawing();
}

void MapDisplay::DrawLineList(const model::LineNode* list) {
  for (const model::LineNode* node = list; node != nullptr; node = node->next) {
    DrawMapLine(node->p1, node->p2);
  }
}

void MapDisplay::DrawPolyline(const sight::ViewNode* chain) {
  for (const sight::ViewNode* node = chain; node != nullptr && node->next != nullptr;
       node = node->next) {
    DrawMapLine(node->point, node->next->point);
  }
}

void MapDisplay::DrawAllSectors(const model::SectorTable& sectors, int wallColour,
                                int portalColour) {
  for (std::int32_t s = 0; s < sectors.Count(); ++s) {
    SetDrawColour(wallColour);
    DrawLineList(sectors[s].walls);
    SetDrawColour(portalColour);
    DrawLineList(sectors[s].portals);
  }
  SetDrawColour(portalColour);  // also when there is no sector at all
}

void MapDisplay::DrawStatusText(int x, int y, std::string_view text) {
  canvas_.DrawText(x, y, text, colour_);
  AfterDrawing();
}

int MapDisplay::WaitForKey(platform::Keyboard& keyboard) {
  if (window_) Present(Clock::now());
  return keyboard.WaitForKeyAndDiscard();
}

void MapDisplay::AfterDrawing() {
  if (!window_) return;
  const Clock::time_point now = Clock::now();
  if (now >= nextPresent_) Present(now);
}

void MapDisplay::Present(Clock::time_point now) {
  const PixelRect changed = canvas_.TakeChangedArea();
  if (!changed.Empty()) window_->Show(changed.x0, changed.y0, changed.x1, changed.y1);
  window_->ProcessEvents(*keyboard_, 0);
  nextPresent_ = now + kPresentInterval;
  nextPoll_ = now + kPollInterval;
}

void MapDisplay::PollWindow() {
  const Clock::time_point now = Clock::now();
  if (now < nextPoll_) return;
  if (now >= nextPresent_) {
    Present(now);
  } else {
    window_->ProcessEvents(*keyboard_, 0);
    nextPoll_ = now + kPollInterval;
  }
}

void MapDisplay::WaitForWindowKey() {
  Present(Clock::now());
  while (platform::g_stopRequested == 0 && !window_->Closed()) {
    if (window_->ProcessEvents(*keyboard_, kWaitSliceMs) > 0) return;
  }
}

void MapDisplay::HoldForTest() {
  const char* path = std::getenv(kHoldVariable);
  if (path == nullptr || *path == '\0') return;
  if (platform::g_stopRequested != 0 || window_->Closed()) return;
  std::ofstream(path) << "map shown\n";
  const Clock::time_point limit = Clock::now() + kHoldLimit;
  std::error_code error;
  while (platform::g_stopRequested == 0 && !window_->Closed() && Clock::now() < limit &&
         std::filesystem::exists(path, error)) {
    window_->ProcessEvents(*keyboard_, kWaitSliceMs);
  }
}

}  // namespace zyk::display
