// A desktop window that shows a 16-colour image and feeds its keys to the keyboard.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace zyk::platform {

class Keyboard;

// The 16 colours of the standard PC palette as 0xRRGGBB, by colour index.
inline constexpr std::array<std::uint32_t, 16> kPcPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// True when the program was built with a window library, so that Open can
// succeed at all.
bool WindowSupported();

// One open window on the desktop showing an image of colour indexes. It
// owns the connection to the display; everything happens on the thread that
// opened it. Not resizable: the image is shown 1:1.
class Window {
 public:
  // Opens a window titled `title` that shows `pixels`: width * height colour
  // indexes 0..15 (kPcPalette), row by row, owned by the caller and alive
  // until the window is destroyed. Null when no window can be opened: no
  // DISPLAY or WAYLAND_DISPLAY in the environment, the display refuses, or
  // the program was built without a window library.
  static std::unique_ptr<Window> Open(const std::string& title, const std::uint8_t* pixels,
                                      int width, int height);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Copies the pixels of the rectangle (x0, y0)..(x1, y1), corners included,
  // to the screen; the rest of the window keeps what it showed.
  void Show(int x0, int y0, int x1, int y1);

  // Handles the window's pending events. A key press is queued in
  // `keyboard` as a character code (Ctrl+letter as codes 1..26, keys without
  // a character as 0, modifier keys alone not at all). Ctrl-C and closing
  // the window both set g_stopRequested and queue kCtrlC, as Ctrl-C in the
  // terminal does. With `waitMs` > 0 it goes on looking, in short sleeps,
  // until a key was queued, the window was closed or `waitMs` milliseconds
  // have passed. Returns the number of keys queued.
  int ProcessEvents(Keyboard& keyboard, int waitMs);

  // True once the user has closed the window.
  bool Closed() const;

 private:
  struct Impl;
  explicit Window(std::unique_ptr<Impl> impl);
  // Handles the events already waiting; returns the number of keys queued.
  int HandlePendingEvents(Keyboard& keyboard);
  std::unique_ptr<Impl> impl_;
};

}  // namespace zyk::platform
