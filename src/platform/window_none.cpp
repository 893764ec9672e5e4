// The map window of a build without SDL2: never available.
#include "platform/window.h"

// A build with SDL2 compiles window_sdl.cpp instead of these definitions.
#ifndef ZYK_HAVE_SDL

namespace zyk::platform {

struct Window::Impl {};

bool WindowSupported() { return false; }

std::unique_ptr<Window> Window::Open(const std::string&, const std::uint8_t*, int, int) {
  return nullptr;
}

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Window::~Window() = default;
void Window::Show(int, int, int, int) {}
int Window::ProcessEvents(Keyboard&, int) { return 0; }
int Window::HandlePendingEvents(Keyboard&) { return 0; }
bool Window::Closed() const { return true; }

}  // namespace zyk::platform

#endif  // ZYK_HAVE_SDL
