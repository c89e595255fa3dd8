// A back end for tests: keys are scripted, the presented screen and the
// beeps can be inspected, and the program is stopped (ScriptExhausted) when
// it waits for a key the script does not hold. A checkpoint in the script
// runs when the program has dealt with every key before it and waits again.
#pragma once

#include <deque>
#include <functional>
#include <string>

#include "runtime/terminal/terminal.h"

namespace km {

struct ScriptExhausted {};

class ScriptedTerminal : public Terminal {
 public:
  // Typed now: already waiting when the program next looks.
  void typeAhead(const std::string& key) { typed_.push_back({key, false}); }
  void breakAhead() { typed_.push_back({"", true}); }
  // Typed the next time the program waits for input (a person typing).
  void press(const std::string& key) { script_.push_back({{key, false}, {}}); }
  void pressBreak() { script_.push_back({{"", true}, {}}); }
  void checkpoint(std::function<void()> check) { script_.push_back({{}, std::move(check)}); }
  void pressAll(std::initializer_list<std::string> keys) {
    for (const std::string& key : keys) press(key);
  }

  void present(const Screen& screen) override {
    shown_ = screen;
    ++presentCount_;
  }
  void collectInput(std::vector<InputEvent>& typed) override {
    if (typed_.empty()) return;  // the console asks before every text it writes
    for (InputEvent& event : typed_) typed.push_back(std::move(event));
    typed_.clear();
  }
  void waitForInput(int) override {
    ++waits_;
    if (!typed_.empty()) return;
    while (!script_.empty() && script_.front().check) {
      std::function<void()> check = std::move(script_.front().check);
      script_.pop_front();
      check();
    }
    if (script_.empty()) throw ScriptExhausted{};
    typed_.push_back(std::move(script_.front().event));
    script_.pop_front();
  }
  void beep() override { ++beeps_; }

  const Screen& shown() const { return shown_; }
  int presentCount() const { return presentCount_; }
  int beeps() const { return beeps_; }
  int waits() const { return waits_; }
  size_t keysLeft() const { return typed_.size() + script_.size(); }

 private:
  struct Step {
    InputEvent event;
    std::function<void()> check;
  };
  std::deque<InputEvent> typed_;
  std::deque<Step> script_;
  Screen shown_;
  int presentCount_ = 0;
  int beeps_ = 0;
  int waits_ = 0;
};

}  // namespace km
