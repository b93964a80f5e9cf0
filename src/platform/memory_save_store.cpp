/*
 * Keeps save entries and save files in two in-memory maps and answers with the error codes of a
 * save store. Damage is a flag set by the damage methods: reads then fail until the next write
 * clears it. Each write also raises a counter that the write-count methods report. A deleted entry
 * is erased, while a deleted file keeps its record with exists turned off, so its buffers and
 * counter live on. Reads, writes, deletions and the keep-aside methods check the name before they
 * touch a map.
 */
#include "platform/memory_save_store.h"

#include "platform/save_name.h"

namespace castaway {

namespace {

SaveError fail(SaveErrorCode code, std::string_view name, std::string detail) {
  return SaveError{code, std::string(name), {}, {}, std::move(detail)};
}

}  // namespace

bool MemorySaveStore::entryExists(std::string_view key) {
  return entries_.find(key) != entries_.end();
}

SaveResult<SaveValue> MemorySaveStore::readEntry(std::string_view key, std::string_view password) {
  if (auto bad = checkSaveName(key)) return std::move(*bad);
  const auto it = entries_.find(key);
  if (it == entries_.end()) return fail(SaveErrorCode::notFound, key, "no such entry");
  const Entry& e = it->second;
  // Damage is checked before the password, so a damaged entry answers damaged even when the
  // password is wrong too.
  if (e.damaged) return fail(SaveErrorCode::damaged, key, "damaged in memory");
  if (e.password != password) {
    // An entry stored with an empty password refuses a non-empty one; the detail text tells this
    // case from a wrong password.
    return fail(SaveErrorCode::decryptFailed, key,
                e.password.empty() ? "entry is not encrypted" : "wrong password");
  }
  return e.value;
}

SaveStatus MemorySaveStore::writeEntry(std::string_view key, const SaveValue& value,
                                       std::string_view password) {
  if (auto bad = checkSaveName(key)) return std::move(*bad);
  auto it = entries_.find(key);
  if (it == entries_.end()) it = entries_.emplace(std::string(key), Entry{}).first;
  Entry& e = it->second;
  e.value = value;
  e.password.assign(password);
  e.damaged = false;
  ++e.writes;
  return {};
}

SaveStatus MemorySaveStore::deleteEntry(std::string_view key) {
  if (auto bad = checkSaveName(key)) return std::move(*bad);
  const auto it = entries_.find(key);
  // The write counter goes with the entry, so entryWrites answers 0 afterwards. Deleting an absent
  // key still succeeds.
  if (it != entries_.end()) entries_.erase(it);
  return {};
}

bool MemorySaveStore::fileExists(std::string_view name) {
  const auto it = files_.find(name);
  return it != files_.end() && it->second.exists;
}

SaveResult<TagMap> MemorySaveStore::readFile(std::string_view name) {
  if (auto bad = checkSaveName(name)) return std::move(*bad);
  const auto it = files_.find(name);
  if (it == files_.end() || !it->second.exists) {
    return fail(SaveErrorCode::notFound, name, "no such file");
  }
  if (it->second.damaged) return fail(SaveErrorCode::damaged, name, "damaged in memory");
  return it->second.tags;
}

SaveStatus MemorySaveStore::writeFile(std::string_view name, TagMap&& tags) {
  if (auto bad = checkSaveName(name)) return std::move(*bad);
  auto it = files_.find(name);
  if (it == files_.end()) it = files_.emplace(std::string(name), File{}).first;
  File& f = it->second;
  // The replaced tags move to spare for takeBuffer to hand out. After writing A and then B, tags
  // holds B and spare holds A. This move must come before the new tags are stored, or A would be
  // lost.
  f.spare = std::move(f.tags);
  f.tags = std::move(tags);
  f.exists = true;
  f.damaged = false;
  ++f.writes;
  return {};
}

SaveStatus MemorySaveStore::deleteFile(std::string_view name) {
  if (auto bad = checkSaveName(name)) return std::move(*bad);
  const auto it = files_.find(name);
  if (it != files_.end()) {
    // The tags stay in the record; the next writeFile moves them to spare.
    it->second.exists = false;
    it->second.damaged = false;
  }
  return {};
}

TagMap MemorySaveStore::takeBuffer(std::string_view name) {
  const auto it = files_.find(name);
  if (it == files_.end()) return {};
  // Moves the buffer out, so the caller owns it and the store keeps no copy; the current tags are
  // not touched.
  return std::move(it->second.spare);
}

SaveResult<std::string> MemorySaveStore::keepEntryAside(std::string_view key) {
  if (auto bad = checkSaveName(key)) return std::move(*bad);
  const auto it = entries_.find(key);
  if (it == entries_.end()) return fail(SaveErrorCode::notFound, key, "no such entry");
  std::string aside = std::string(key) + ".kept";
  // Tries "x.kept", then "x.kept-2", "x.kept-3" and so on until a name is free, so entries kept
  // earlier are not overwritten.
  for (int n = 2; entries_.contains(aside); ++n) aside = std::string(key) + ".kept-" + std::to_string(n);
  // The whole entry moves, so its password and damage flag still apply under the new name.
  entries_.emplace(aside, std::move(it->second));
  entries_.erase(it);
  return aside;
}

SaveResult<std::string> MemorySaveStore::keepFileAside(std::string_view name) {
  if (auto bad = checkSaveName(name)) return std::move(*bad);
  const auto it = files_.find(name);
  if (it == files_.end() || !it->second.exists) {
    return fail(SaveErrorCode::notFound, name, "no such file");
  }
  // A deleted file still has a record, so finding the name is not enough: only a file that exists
  // makes it taken.
  const auto taken = [this](const std::string& n) {
    const auto f = files_.find(n);
    return f != files_.end() && f->second.exists;
  };
  std::string aside = std::string(name) + ".kept";
  for (int n = 2; taken(aside); ++n) aside = std::string(name) + ".kept-" + std::to_string(n);
  File& kept = files_[aside];
  kept.tags = it->second.tags;
  kept.exists = true;
  // The kept copy of a damaged file still reads as damaged.
  kept.damaged = it->second.damaged;
  ++kept.writes;
  // The old name now reads as not found, while its record and write counter remain.
  it->second.exists = false;
  it->second.damaged = false;
  return aside;
}

void MemorySaveStore::damageEntry(std::string_view key) {
  const auto it = entries_.find(key);
  if (it != entries_.end()) it->second.damaged = true;
}

void MemorySaveStore::damageFile(std::string_view name) {
  const auto it = files_.find(name);
  if (it != files_.end()) it->second.damaged = true;
}

int MemorySaveStore::entryWrites(std::string_view key) const {
  const auto it = entries_.find(key);
  return it == entries_.end() ? 0 : it->second.writes;
}

int MemorySaveStore::fileWrites(std::string_view name) const {
  const auto it = files_.find(name);
  return it == files_.end() ? 0 : it->second.writes;
}

}  // namespace castaway
