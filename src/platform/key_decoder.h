// Turns the bytes a terminal sends for keys and the mouse into PC key codes and mouse states.
// Plain state and time passed in, so any split of the input and any timing can be tested.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"

struct InputEvent {
  bool isMouse = false;
  int key = 0;  // PC key code when not a mouse event
  MouseState mouse{};
};

struct KeyDecoderState {
  // A lone Esc is told from the start of a sequence by the time that passes without another
  // byte; ESCDELAY (milliseconds) overrides it.
  double escDelay = 0.05;
  // The mouse area: reports outside it are clamped (moves, releases) or dropped (presses).
  int columns = 80;
  int rows = 25;

  std::string pending;  // bytes of an unfinished sequence
  double pendingSince = 0;
  MouseState mouse{};
};

// Adds the bytes read at `now` and appends every event they complete.
void DecodeBytes(KeyDecoderState& state, std::string_view bytes, double now,
                 std::vector<InputEvent>& out);

// Finishes what waits longer than the Esc delay: a lone Esc becomes the Esc key, a sequence
// cut short is dropped.
void DecodeTimeout(KeyDecoderState& state, double now, std::vector<InputEvent>& out);

// When DecodeTimeout has something to finish, or a negative number when nothing waits.
double DecodeDeadline(const KeyDecoderState& state);

// The Esc delay from the ESCDELAY value (milliseconds), or the default when unset or unusable.
double EscDelayFromText(const char* text);
