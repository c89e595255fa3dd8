// How a fuzz input for the report run is laid out, read and written:
//
//   [saved game ...][key 1: code, scan] ... [key n: code, scan][typed ahead][mode][n]
//
// The saved game comes first so that its offsets stay put while the fuzzer
// changes the keys. The mode byte picks the run (modulo 3: 0 the report
// files, 1 the commanders view, 2 the units view); an input too short for
// it is a report-file run. The last byte gives the number of keys (0..64,
// fewer when the input is too short); each key is two bytes: code 0 is the extended key
// with the scan byte, code 3 the break key, any other code that one
// character. The first `typed ahead` keys are already waiting when the run
// starts; the others are typed one at each wait.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/terminal/terminal.h"

namespace km::fuzz {

struct ReportInput {
  int mode = 1;  // the report mode: 1 report files, 2 commanders view, 3 units view
  std::string savedGame;
  std::vector<InputEvent> keys;
  size_t typedAhead = 0;
};

inline constexpr size_t maxKeys = 64;

inline ReportInput readReportInput(const uint8_t* data, size_t size) {
  ReportInput input;
  size_t end = size;
  size_t count = 0;
  size_t ahead = 0;
  if (end >= 3) {
    count = data[end - 1] % (maxKeys + 1);
    input.mode = 1 + data[end - 2] % 3;
    ahead = data[end - 3];
    end -= 3;
    if (2 * count > end) count = end / 2;
    ahead %= count + 1;
  }
  size_t keysStart = end - 2 * count;
  for (size_t k = 0; k < count; ++k) {
    uint8_t code = data[keysStart + 2 * k];
    uint8_t scan = data[keysStart + 2 * k + 1];
    if (code == 0)
      input.keys.push_back({std::string(1, '\0') + static_cast<char>(scan), false});
    else if (code == 3)
      input.keys.push_back({"", true});
    else
      input.keys.push_back({std::string(1, static_cast<char>(code)), false});
  }
  input.typedAhead = ahead;
  input.savedGame.assign(reinterpret_cast<const char*>(data), keysStart);
  return input;
}

// The inverse, for the seed corpus: keys as key texts ("" is the break key).
inline std::string writeReportInput(int mode, const std::string& savedGame,
                                    const std::vector<std::string>& keys, size_t typedAhead = 0) {
  std::string out = savedGame;
  for (const std::string& key : keys) {
    if (key.empty()) {
      out += '\x03';
      out += '\0';
    } else if (key[0] == '\0') {
      out += key.substr(0, 2);
    } else {
      out += key[0];
      out += '\0';
    }
  }
  out += static_cast<char>(typedAhead);
  out += static_cast<char>(mode - 1);
  out += static_cast<char>(keys.size());
  return out;
}

}  // namespace km::fuzz
