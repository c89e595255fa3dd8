// The entry records through nlohmann-json, a member for each value of the
// entry fields.
#include "outputs/entry_json.h"

#include "runtime/screen/cp437.h"
#include "savedgame/entry_fields.h"

namespace km {

namespace {

template <typename Entry>
Json recordJson(const Entry& entry, WithName withName) {
  constexpr const auto& fields = fieldsOf<Entry>();
  JsonObject json(valueCount(fields));
  for (const EntryField<Entry>& field : fields) {
    if (holdsBytes(field)) {
      if (withName == WithName::yes || !isNameField(field))
        json.add(field.key, cp437TextUtf8(field.bytes(entry)));
      continue;
    }
    int value = field.number(entry);
    json.add(field.key, value);
    if (field.kind == FieldKind::coded) json.add(field.textKey, field.text(value));
  }
  return json.take();
}

}  // namespace

Json unitRecordJson(const ListedUnit& unit, WithName withName) { return recordJson(unit, withName); }

Json leaderRecordJson(const ListedLeader& leader, WithName withName) { return recordJson(leader, withName); }

}  // namespace km
