// What a comparison says of one entry, as the entry fields phrase it: a
// gone or new entry's values ("experience 65", "status ----"), or what
// changed of a changed one ("experience 65 to 71 (+6)", "status ---- to
// -KO-"). The text and the Markdown of the comparison both say it so.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "outputs/compare/comparison.h"
#include "savedgame/entry_fields.h"
#include "runtime/text/values.h"

namespace km {

// Shows saved-game bytes (an id) as the writer shows them.
using BytesShower = std::string (*)(const std::string& bytes, bool utf8);

// "experience 65", "status ----".
template <typename Entry>
std::string valuePhrase(const EntryField<Entry>& field, const Entry& entry, BytesShower shown, bool utf8) {
  std::string phrase = std::string(field.key) + " ";
  switch (field.kind) {
    case FieldKind::number:
      return phrase + std::to_string(field.number(entry));
    case FieldKind::coded:
      return phrase + field.text(field.number(entry));
    case FieldKind::bytes:
    case FieldKind::text:
      break;
  }
  return phrase + shown(field.bytes(entry), utf8);
}

// "experience 65 to 71 (+6)", "status ---- to -KO-", "status 1 to 11
// (----)" (a code whose word stays), "id A0 to A1"; nothing when the two
// are the same.
template <typename Entry>
std::optional<std::string> changePhrase(const EntryField<Entry>& field, const Entry& was, const Entry& now,
                                        BytesShower shown, bool utf8) {
  const std::string key = field.key;
  if (holdsBytes(field)) {
    std::string before = field.bytes(was);
    std::string after = field.bytes(now);
    if (before == after) return std::nullopt;
    return key + " " + shown(before, utf8) + " to " + shown(after, utf8);
  }
  int before = field.number(was);
  int after = field.number(now);
  if (before == after) return std::nullopt;
  if (field.kind == FieldKind::number)
    return key + " " + std::to_string(before) + " to " + std::to_string(after) + " (" +
           signedNumber(after - before) + ")";
  std::string wasText = field.text(before);
  std::string nowText = field.text(after);
  if (wasText != nowText) return key + " " + wasText + " to " + nowText;
  return key + " " + std::to_string(before) + " to " + std::to_string(after) + " (" + nowText + ")";
}

// The entry's phrases, in the fields' order.
template <typename Entry>
std::vector<std::string> entryPhrases(const ComparedEntry<Entry>& entry, BytesShower shown, bool utf8) {
  std::vector<std::string> phrases;
  for (const EntryField<Entry>& field : fieldsOf<Entry>()) {
    if (field.phrased == Phrased::never) continue;
    if (entry.change == EntryChange::changed) {
      if (std::optional<std::string> phrase = changePhrase(field, *entry.before, *entry.after, shown, utf8))
        phrases.push_back(std::move(*phrase));
    } else if (field.phrased == Phrased::always) {
      phrases.push_back(valuePhrase(field, entry.either(), shown, utf8));
    }
  }
  return phrases;
}

}  // namespace km
