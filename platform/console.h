#pragma once

#include <cstdint>

#include "platform/keys.h"
#include "platform/tick_clock.h"

namespace platform {

// The mouse as the DOS mouse driver reports it: 8 position units per character cell, button
// bits 1 left, 2 right, 4 middle.
struct MouseState {
  int x = 0;
  int y = 0;
  unsigned buttons = 0;
  friend bool operator==(const MouseState&, const MouseState&) = default;
};
constexpr unsigned kMouseLeft = 1;
constexpr unsigned kMouseRight = 2;
constexpr unsigned kMouseMiddle = 4;
constexpr int kMouseUnitsPerCell = 8;

// One thing the user did: a key, or a change of the mouse (move or button).
struct InputEvent {
  enum class Kind { key, mouse };
  Kind kind = Kind::key;
  Key key{};
  MouseState mouse{};
};

// Video modes as the BIOS video service reports them.
constexpr int kColourTextMode = 3;
constexpr int kMonochromeTextMode = 7;

// Shows the video memory and reads the keyboard and the mouse. Implementations: the terminal
// (ncurses) and the headless console of the tests.
class Console {
 public:
  virtual ~Console() = default;

  // Sends what changed in video_memory() (cells and cursor) to the screen.
  virtual void present() = 0;
  // Presents, then waits for the next key or mouse event. A mouse event also updates
  // mouse_state().
  virtual InputEvent wait_event() = 0;
  // Presents, then tells whether a key is waiting. Mouse events in front of it are taken into
  // mouse_state() on the way; the key itself stays queued.
  virtual bool key_ready() = 0;
  // The mouse as last reported.
  virtual MouseState mouse_state() = 0;
  virtual bool mouse_present() = 0;
  // The kit's mouse shutdown and restart: stop and start reporting the mouse.
  virtual void set_mouse_enabled(bool enabled) = 0;
  // kColourTextMode or kMonochromeTextMode.
  virtual int video_mode() = 0;
  // The clock that tells how long the user paused between keys.
  virtual MonotonicClock& clock() { return system_monotonic_clock(); }
};

// The console everything draws to and reads from; a null console (shows nothing, answers every
// read with Esc) until one is installed. The installed console must outlive its use.
Console& console();
void install_console(Console* console);

// Waits for a key, taking mouse events into the mouse state on the way.
Key wait_key();

}  // namespace platform
