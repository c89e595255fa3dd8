// What the console needs of a screen and keyboard back end: present the cell
// model, hand over what was typed, wait for input without spinning, beep.
// The real back end is the ncursesw terminal; tests use ScriptedTerminal.
#pragma once

#include <string>
#include <vector>

#include "runtime/screen/screen.h"

namespace km {

// One thing typed: a key text (one character, or NUL + scan code) or the
// break key, which is never delivered as a key.
struct InputEvent {
  std::string key;
  bool isBreak = false;
};

class Terminal {
 public:
  virtual ~Terminal() = default;
  // Shows the model; the console calls it only when the model has changed.
  virtual void present(const Screen& screen) = 0;
  // Appends everything typed so far, oldest first; never waits.
  virtual void collectInput(std::vector<InputEvent>& typed) = 0;
  // Waits until input may be there or timeoutMs has passed, using no CPU.
  virtual void waitForInput(int timeoutMs) = 0;
  virtual void beep() = 0;
};

}  // namespace km
