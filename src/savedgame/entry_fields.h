// The fields of a listed unit and a listed leader, each declared once: its
// key (the JSON key, the CSV column and the word a comparison's phrase
// gives it), its label, what kind of value it is and whether a comparison
// phrases it. The JSON records, the CSV files, the history's CSV, the
// comparison's phrases (text and Markdown) and the pages' columns all walk
// these tables, in this order, so a field is added to every one of them by
// adding it to the record, its reader and a row here. (The fixed-layout
// text lines, the force report, the roster and the screens, keep their own
// hand-set columns.)
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <type_traits>

#include "savedgame/entry_walk.h"
#include "savedgame/entry_words.h"

namespace km {

// number: a count (JSON number, CSV digits), phrased "experience 65" and,
// changed, "experience 65 to 71 (+6)". coded: a code with a word (status
// 10, "-KO-"), given as two values, the code under key and the word under
// textKey, phrased by its word ("status -KO-", "status ---- to -KO-", or
// "status 1 to 11 (----)" where the words are the same). bytes: saved-game
// bytes formed from codes (the id: JSON and CSV give their code page 437
// characters in UTF-8). text: saved-game bytes a player typed (the name),
// given as bytes are, but in CSV kept from being run as a formula.
enum class FieldKind { number, coded, bytes, text };

// How a comparison of two saved games tells the field in its text: always
// (a gone or new entry's values, a changed entry's changes), only when it
// changed (the id, shown in its own column), or never (the index an entry
// moved to, the name that pairs it).
enum class Phrased { always, whenChanged, never };

// Whether the field belongs to every entry (index, name: written first by
// the history's CSV, whose units and leaders share those columns) or to the
// record of its kind.
enum class FieldPart { entry, record };

template <typename Entry>
struct EntryField {
  const char* key;      // the JSON key, and the CSV column: "experience"
  const char* textKey;  // a coded field's word: "status_text"; else null
  const char* label;    // the short heading a table of entries gives it: "Exp"
  FieldKind kind;
  Phrased phrased;
  FieldPart part;
  int (*number)(const Entry& entry);         // number and coded fields
  std::string (*text)(int code);             // coded fields: the code's word
  std::string (*bytes)(const Entry& entry);  // bytes and text fields
};

// A bytes or text field: its value is the saved game's bytes.
template <typename Entry>
constexpr bool holdsBytes(const EntryField<Entry>& field) {
  return field.kind == FieldKind::bytes || field.kind == FieldKind::text;
}

template <typename Entry>
constexpr EntryField<Entry> numberField(const char* key, const char* label, int (*number)(const Entry&),
                                        Phrased phrased = Phrased::always,
                                        FieldPart part = FieldPart::record) {
  return {key, nullptr, label, FieldKind::number, phrased, part, number, nullptr, nullptr};
}
template <typename Entry>
constexpr EntryField<Entry> codedField(const char* key, const char* textKey, const char* label,
                                       int (*number)(const Entry&), std::string (*text)(int)) {
  return {key, textKey, label, FieldKind::coded, Phrased::always, FieldPart::record, number, text, nullptr};
}
// A bytes field, or a text one.
template <typename Entry>
constexpr EntryField<Entry> bytesField(const char* key, const char* label, std::string (*bytes)(const Entry&),
                                       Phrased phrased, FieldPart part, FieldKind kind = FieldKind::bytes) {
  return {key, nullptr, label, kind, phrased, part, nullptr, nullptr, bytes};
}

// index, id, name, experience, morale, damage, status (status_text).
inline constexpr std::array unitFields{
    numberField<ListedUnit>(
        "index", "#", [](const ListedUnit& u) { return u.index; }, Phrased::never, FieldPart::entry),
    bytesField<ListedUnit>(
        "id", "Id", [](const ListedUnit& u) { return unitIdBytes(u.fields); }, Phrased::whenChanged,
        FieldPart::record),
    bytesField<ListedUnit>(
        "name", "Name", [](const ListedUnit& u) { return u.name; }, Phrased::never, FieldPart::entry,
        FieldKind::text),
    numberField<ListedUnit>("experience", "Exp", [](const ListedUnit& u) { return u.fields.experience; }),
    numberField<ListedUnit>("morale", "Mor", [](const ListedUnit& u) { return u.fields.morale; }),
    numberField<ListedUnit>("damage", "Dmg", [](const ListedUnit& u) { return u.fields.damage; }),
    codedField<ListedUnit>(
        "status", "status_text", "Status", [](const ListedUnit& u) { return u.fields.status; }, statusText),
};

// index, name, rank (rank_text), inf, art, amr, ral, kills.
inline constexpr std::array leaderFields{
    numberField<ListedLeader>(
        "index", "#", [](const ListedLeader& l) { return l.index; }, Phrased::never, FieldPart::entry),
    bytesField<ListedLeader>(
        "name", "Name", [](const ListedLeader& l) { return l.name; }, Phrased::never, FieldPart::entry,
        FieldKind::text),
    codedField<ListedLeader>(
        "rank", "rank_text", "Rank", [](const ListedLeader& l) { return l.fields.rank; }, rankText),
    numberField<ListedLeader>("inf", "Inf", [](const ListedLeader& l) { return l.fields.inf; }),
    numberField<ListedLeader>("art", "Art", [](const ListedLeader& l) { return l.fields.art; }),
    numberField<ListedLeader>("amr", "Amr", [](const ListedLeader& l) { return l.fields.amr; }),
    numberField<ListedLeader>("ral", "Ral", [](const ListedLeader& l) { return l.fields.ral; }),
    numberField<ListedLeader>("kills", "Kills", [](const ListedLeader& l) { return l.fields.kills; }),
};

// Every row has what its kind reads: a number, a code and its word, or bytes.
// Checked by a test, not a static_assert: GCC's UndefinedBehaviorSanitizer
// makes a function pointer's comparison with null no constant expression.
template <typename Fields>
constexpr bool eachFieldReadable(const Fields& fields) {
  for (const auto& field : fields) {
    bool readable = holdsBytes(field)                ? field.bytes != nullptr
                    : field.kind == FieldKind::coded ? field.number && field.text && field.textKey
                                                     : field.number != nullptr;
    if (!readable) return false;
  }
  return true;
}

// The table of an entry type: fieldsOf<ListedUnit>() is unitFields.
template <typename Entry>
constexpr const auto& fieldsOf() {
  if constexpr (std::is_same_v<Entry, ListedUnit>)
    return unitFields;
  else
    return leaderFields;
}

// The name: given beside the records, not in them, where a document names
// an entry once for several records (the comparison, the history).
template <typename Entry>
constexpr bool isNameField(const EntryField<Entry>& field) {
  return std::string_view(field.key) == "name";
}

// How many values a record of the fields holds: a coded field holds two.
template <typename Fields>
constexpr std::size_t valueCount(const Fields& fields) {
  std::size_t count = 0;
  for (const auto& field : fields) count += field.kind == FieldKind::coded ? 2 : 1;
  return count;
}

}  // namespace km
