// The map window with SDL2: an indexed image blitted to the window's surface.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

#include "platform/keyboard.h"
#include "platform/window.h"

// Sanitizer builds: SDL starts libdbus (screen saver, input methods), which
// keeps a buffer to the end of the process; LeakSanitizer must not count it
// as a leak of ours.
#if defined(__SANITIZE_ADDRESS__)
#define ZYK_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZYK_LEAK_CHECKED 1
#endif
#endif
#ifdef ZYK_LEAK_CHECKED
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
// Keeps the report of used suppressions off the program's console output.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

namespace zyk::platform {

namespace {

// How long a wait for events sleeps between two looks.
constexpr Uint64 kWaitStepMs = 10;

bool EnvironmentSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// Starts SDL's video on X11 or Wayland only. Without this SDL would also try
// back ends such as the Linux console's DRM device, which must never be
// taken over from a text-mode run. A user's SDL_VIDEODRIVER still wins.
bool StartVideo() {
  const bool x11 = EnvironmentSet("DISPLAY");
  const bool wayland = EnvironmentSet("WAYLAND_DISPLAY");
  if (!x11 && !wayland) return false;
  // The program's own SIGINT handler must stay in place.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The plain shared-memory framebuffer: the cheapest way to show a few
  // changed pixels, and no GPU context.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  for (const char* driver : {x11 ? "x11" : nullptr, wayland ? "wayland" : nullptr}) {
    if (driver == nullptr) continue;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
  }
  SDL_Quit();
  return false;
}

// The character code of a key press; -1 for a key that gives none
// (a modifier pressed alone).
int KeyCode(const SDL_Keysym& key) {
  switch (key.sym) {
    case SDLK_LCTRL:
    case SDLK_RCTRL:
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
    case SDLK_LALT:
    case SDLK_RALT:
    case SDLK_LGUI:
    case SDLK_RGUI:
    case SDLK_CAPSLOCK:
    case SDLK_NUMLOCKCLEAR:
    case SDLK_SCROLLLOCK:
    case SDLK_MODE:
      return -1;
    default:
      break;
  }
  if ((key.mod & KMOD_CTRL) != 0 && key.sym >= SDLK_a && key.sym <= SDLK_z) {
    return key.sym - SDLK_a + 1;  // Ctrl-A = 1 ... Ctrl-C = 3 ... Ctrl-Z = 26
  }
  if (key.sym > 0 && key.sym < 128) return key.sym;
  return 0;  // a key without a character (arrows, function keys, ...)
}

}  // namespace

struct Window::Impl {
  SDL_Window* window = nullptr;
  // Wraps the caller's pixels with the palette, for blits to the window.
  SDL_Surface* image = nullptr;
  bool closed = false;
  // The window's surface was replaced (its size changed): fill all of it.
  bool surfaceReplaced = false;

  ~Impl() {
    if (image != nullptr) SDL_FreeSurface(image);
    if (window != nullptr) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
  }

  // Stops the run as Ctrl-C in the terminal does.
  static void RequestStop(Keyboard& keyboard) {
    g_stopRequested = 1;
    keyboard.PushKey(kCtrlC);
  }
};

bool WindowSupported() { return true; }

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Window::~Window() = default;

std::unique_ptr<Window> Window::Open(const std::string& title, const std::uint8_t* pixels,
                                     int width, int height) {
  if (!StartVideo()) return nullptr;
  auto impl = std::make_unique<Impl>();  // from here on, its destructor stops SDL again
  impl->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  width, height, SDL_WINDOW_SHOWN);
  if (impl->window == nullptr) return nullptr;
  // SDL only reads the pixels (blits from this surface), so casting away
  // const is safe.
  impl->image = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels), width, height,
                                                   8, width, SDL_PIXELFORMAT_INDEX8);
  if (impl->image == nullptr) return nullptr;
  SDL_Color colours[kPcPalette.size()];
  for (std::size_t i = 0; i < kPcPalette.size(); ++i) {
    const std::uint32_t rgb = kPcPalette[i];
    colours[i] = SDL_Color{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8),
                           static_cast<Uint8>(rgb), 255};
  }
  if (SDL_SetPaletteColors(impl->image->format->palette, colours, 0,
                           static_cast<int>(kPcPalette.size())) != 0) {
    return nullptr;
  }
  if (SDL_GetWindowSurface(impl->window) == nullptr) return nullptr;
  std::unique_ptr<Window> window(new Window(std::move(impl)));
  window->Show(0, 0, width - 1, height - 1);
  return window;
}

void Window::Show(int x0, int y0, int x1, int y1) {
  if (impl_->closed) return;
  // The surface is looked up every time: SDL replaces it when the window
  // changes size, and the new one must be filled completely.
  SDL_Surface* surface = SDL_GetWindowSurface(impl_->window);
  if (surface == nullptr) return;
  SDL_Rect rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
  if (impl_->surfaceReplaced) {
    rect = SDL_Rect{0, 0, impl_->image->w, impl_->image->h};
    impl_->surfaceReplaced = false;
  }
  SDL_Rect target = rect;  // SDL_BlitSurface clips the target in place
  if (SDL_BlitSurface(impl_->image, &rect, surface, &target) != 0) return;
  if (target.w > 0 && target.h > 0) SDL_UpdateWindowSurfaceRects(impl_->window, &target, 1);
}

int Window::ProcessEvents(Keyboard& keyboard, int waitMs) {
  // Waiting is done by polling in short sleeps. SDL_WaitEventTimeout would
  // make SDL post wake-up messages to the window from a second connection,
  // and one that arrives after the window is destroyed (a key that stops the
  // run closes it at once) kills the process with an X error.
  const Uint64 start = SDL_GetTicks64();
  for (;;) {
    const int queued = HandlePendingEvents(keyboard);
    if (queued > 0 || impl_->closed || waitMs <= 0) return queued;
    const Uint64 waited = SDL_GetTicks64() - start;
    if (waited >= static_cast<Uint64>(waitMs)) return 0;
    SDL_Delay(static_cast<Uint32>(std::min<Uint64>(kWaitStepMs, waitMs - waited)));
  }
}

int Window::HandlePendingEvents(Keyboard& keyboard) {
  int queued = 0;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    switch (event.type) {
      case SDL_KEYDOWN: {
        const int code = KeyCode(event.key.keysym);
        if (code < 0) break;
        if (code == kCtrlC) {
          Impl::RequestStop(keyboard);
        } else {
          keyboard.PushKey(code);
        }
        ++queued;
        break;
      }
      case SDL_QUIT:
        if (!impl_->closed) {
          impl_->closed = true;
          Impl::RequestStop(keyboard);
          ++queued;
        }
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE && !impl_->closed) {
          impl_->closed = true;
          Impl::RequestStop(keyboard);
          ++queued;
        } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          impl_->surfaceReplaced = true;
        } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED && !impl_->closed) {
          if (impl_->surfaceReplaced) {
            Show(0, 0, impl_->image->w - 1, impl_->image->h - 1);
          } else {
            // The surface still holds the whole picture; put it back on screen.
            SDL_UpdateWindowSurface(impl_->window);
          }
        }
        break;
      default:
        break;
    }
  }
  return queued;
}

bool Window::Closed() const { return impl_->closed; }

}  // namespace zyk::platform
