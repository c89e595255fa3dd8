// The CSV fields of one listed unit or leader, the same in every CSV file
// that carries entries (the report's two files, the history): the values of
// the entry fields in their order, texts in UTF-8 (every byte its code page
// 437 character, a player's text kept from being run as a formula
// (CsvText::text)), numbers as read.
#pragma once

#include <optional>
#include <string>

#include "outputs/csv_text.h"
#include "runtime/screen/cp437.h"
#include "savedgame/entry_fields.h"

namespace km {

// The fields of part (or of every part) of entry, appended to csv's row.
template <typename Entry>
void writeCsvFields(CsvText& csv, const Entry& entry, std::optional<FieldPart> part = std::nullopt) {
  for (const EntryField<Entry>& field : fieldsOf<Entry>()) {
    if (part && field.part != *part) continue;
    if (field.kind == FieldKind::text) {
      csv.text(cp437TextUtf8(field.bytes(entry)));
      continue;
    }
    if (field.kind == FieldKind::bytes) {
      csv.field(cp437TextUtf8(field.bytes(entry)));
      continue;
    }
    int value = field.number(entry);
    csv.field(value);
    if (field.kind == FieldKind::coded) csv.field(field.text(value));
  }
}

// The columns of writeCsvFields, comma-separated: "index,id,name,...".
template <typename Entry>
std::string csvColumns(std::optional<FieldPart> part = std::nullopt) {
  std::string columns;
  for (const EntryField<Entry>& field : fieldsOf<Entry>()) {
    if (part && field.part != *part) continue;
    if (!columns.empty()) columns += ',';
    columns += field.key;
    if (field.kind == FieldKind::coded) {
      columns += ',';
      columns += field.textKey;
    }
  }
  return columns;
}

// Empty fields in place of every field of part of an Entry: the other
// kind's columns in a table of both.
template <typename Entry>
void writeEmptyCsvFields(CsvText& csv, FieldPart part) {
  for (const EntryField<Entry>& field : fieldsOf<Entry>()) {
    if (field.part != part) continue;
    csv.field("");
    if (field.kind == FieldKind::coded) csv.field("");
  }
}

}  // namespace km
