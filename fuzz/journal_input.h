// How a fuzz input for the journal is laid out, read and written:
//
//   [save] then entries of the journal folder, each
//   [form][name: count, bytes][files: count, each [form][length high][length low][bytes]]
//
// Save: what slot 7 of the save folder holds, the saved game the fixture
// writer's with this byte in a unit's experience (so it may equal a kept
// one). Entry form, by bits: 0-1 what the entry is (0 a folder named as a
// snapshot from the name bytes: [second][stem slot][number][letter case];
// 1 a folder of the name bytes as they are; 2 a file of that name; 3 a
// named pipe of that name). A folder's files, by their form's bits: 0-2 what
// the file is (0 snapshot.json as the bytes say; 1 snapshot.json made from
// the bytes: [slot][edition][file name][comment file][bytes][hash], each a
// choice; 2 the saved game, the fixture's with the bytes written over it
// from its start; 3 the saved game as the bytes are; 4 the comment file;
// 5 a file named by the bytes up to a byte 0, holding the rest). Counts
// are taken modulo small bounds; what the input lacks is left out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace km::fuzz {

struct JournalFile {
  int form = 0;
  std::string bytes;
};

struct JournalEntry {
  int form = 0;
  std::string name;  // the name bytes, as the form reads them
  std::vector<JournalFile> files;
};

struct JournalInput {
  int save = 0;
  std::vector<JournalEntry> entries;
};

inline constexpr size_t maxJournalEntries = 24;
inline constexpr size_t maxJournalFiles = 6;
inline constexpr size_t maxJournalFileBytes = 30000;

inline JournalInput readJournalInput(const uint8_t* data, size_t size) {
  JournalInput input;
  size_t at = 0;
  auto next = [&]() -> int { return at < size ? data[at++] : 0; };
  auto bytes = [&](size_t count) {
    count = std::min(count, size - at);
    std::string text(reinterpret_cast<const char*>(data + at), count);
    at += count;
    return text;
  };
  input.save = next();
  while (at < size && input.entries.size() < maxJournalEntries) {
    JournalEntry entry;
    entry.form = next();
    entry.name = bytes(static_cast<size_t>(next()) % 48);
    const size_t files = static_cast<size_t>(next()) % (maxJournalFiles + 1);
    for (size_t f = 0; f < files && at < size; ++f) {
      JournalFile file;
      file.form = next();
      const size_t length = ((static_cast<size_t>(next()) << 8) | static_cast<size_t>(next()));
      file.bytes = bytes(length % (maxJournalFileBytes + 1));
      entry.files.push_back(std::move(file));
    }
    input.entries.push_back(std::move(entry));
  }
  return input;
}

// The inverse, for the seed corpus.
inline std::string writeJournalInput(const JournalInput& input) {
  std::string out(1, static_cast<char>(input.save));
  for (const JournalEntry& entry : input.entries) {
    out += static_cast<char>(entry.form);
    out += static_cast<char>(entry.name.size() % 48);
    out += entry.name.substr(0, entry.name.size() % 48);
    out += static_cast<char>(entry.files.size());
    for (const JournalFile& file : entry.files) {
      const size_t length = file.bytes.size() % (maxJournalFileBytes + 1);
      out += static_cast<char>(file.form);
      out += static_cast<char>(length >> 8);
      out += static_cast<char>(length & 0xFF);
      out += file.bytes.substr(0, length);
    }
  }
  return out;
}

}  // namespace km::fuzz
