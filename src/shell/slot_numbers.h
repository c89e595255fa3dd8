// Slot numbers as a user types them: digits only, leading zeros allowed,
// naming one of the edition's slots or none; and the words for one that
// names none.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace km {

inline bool isDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A number's digits without its leading zeros: numbers of any length compare by these.
inline std::string_view significantDigits(std::string_view digits) {
  size_t first = digits.find_first_not_of('0');
  return first == std::string_view::npos ? std::string_view() : digits.substr(first);
}

// The slot the digits name, or 0 when they name none of the slotCount
// slots (0, or a number of any length beyond them).
inline int slotNumbered(std::string_view digits, int slotCount) {
  std::string_view significant = significantDigits(digits);
  if (significant.empty() || significant.size() > 3) return 0;
  int slot = std::stoi(std::string(significant));
  return slot <= slotCount ? slot : 0;
}

// The usage error of a number that names no slot: "no slot 0 (slots are 1 to 200)".
inline std::string noSlotWords(std::string_view typed, int slotCount) {
  return "no slot " + std::string(typed) + " (slots are 1 to " + std::to_string(slotCount) + ")";
}

// The stderr line of a batch command handed a slot the edition has not
// (parseOptions lets none through; other callers may):
// "kestrelmark: slot 0 is out of range: this edition has slots 1 to 200".
inline std::string slotOutOfRangeLine(std::string_view slot, int slotCount) {
  return "kestrelmark: slot " + std::string(slot) + " is out of range: this edition has slots 1 to " +
         std::to_string(slotCount) + "\n";
}

}  // namespace km
