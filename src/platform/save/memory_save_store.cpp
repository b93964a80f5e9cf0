/*
 * Keeps save entries and files in two ordered maps; an operation finds its record by name, has the
 * name checked where an error can be reported, and then reads or changes the record. Lookups
 * through findEntry and findFile first try a few remembered pointers to map elements, so an entry
 * may be erased only through eraseEntry. Entries are really erased, while a deleted file keeps its
 * record with exists cleared, so its storage and write count live on. Damage marks set by the test
 * hooks turn later reads into errors until a write clears them.
 */
#include "platform/save/memory_save_store.h"

#include "platform/core/same_text.h"
#include "platform/save/save_name.h"

namespace castaway {

namespace {

SaveError fail(SaveErrorCode code, std::string_view name, std::string detail) {
  return SaveError{code, std::string(name), {}, {}, std::move(detail)};
}

// The name check, skipped for a name that was already written (and so
// checked) under exactly this spelling.
template <class Record>
std::optional<SaveError> checkUnlessKnown(const Record* record, std::string_view name) {
  // The caller looks the record up before the name is checked; validName proves that this exact
  // spelling passed the check of an earlier write. Records kept aside have it false, so their
  // names go through the full check.
  if (record != nullptr && record->validName) return std::nullopt;
  return checkSaveName(name);
}

// The same for a write or a removal, which also refuses kept-aside names
// (a name written once passed this check).
template <class Record>
std::optional<SaveError> checkWritableUnlessKnown(const Record* record, std::string_view name) {
  if (record != nullptr && record->validName) return std::nullopt;
  return checkWritableSaveName(name);
}

}  // namespace

template <class Map>
typename Map::mapped_type* MemorySaveStore::lookUp(Map& map, Recent<Map>& recent,
                                                   std::string_view name) {
  // Empty slots are null. A name found here is not stored again, so the slots hold different
  // elements. They fill in turn 0, 1, 2, 3, 0, and a fifth name replaces the first.
  for (typename Map::value_type* hit : recent.hits) {
    if (hit != nullptr && sameText(hit->first, name)) return &hit->second;
  }
  const auto it = map.find(name);
  if (it == map.end()) return nullptr;
  recent.hits[recent.next] = &*it;
  recent.next = (recent.next + 1) % Recent<Map>::kSize;
  return &it->second;
}

void MemorySaveStore::eraseEntry(Entries::iterator it) {
  // A slot may point at the element about to go, and comparing a name with it afterwards would
  // read freed memory. All slots are dropped; the next lookups fill them again.
  recentEntries_ = {};
  entries_.erase(it);
}

bool MemorySaveStore::entryExists(std::string_view key) {
  return findEntry(key) != nullptr;
}

SaveResult<SaveValue> MemorySaveStore::readEntry(std::string_view key, std::string_view password) {
  const Entry* found = findEntry(key);
  // Errors have a fixed order: bad name, missing, damaged, then password. A damaged entry
  // therefore reports damage whatever password is given.
  if (auto bad = checkUnlessKnown(found, key)) return std::move(*bad);
  if (found == nullptr) return fail(SaveErrorCode::notFound, key, "no such entry");
  const Entry& e = *found;
  if (e.damaged) return fail(SaveErrorCode::damaged, key, "damaged in memory");
  // The match is exact both ways: a password given for an entry stored without one fails, just as
  // a missing password does for an encrypted entry.
  if (e.password != password) {
    return fail(SaveErrorCode::decryptFailed, key,
                e.password.empty() ? "entry is not encrypted" : "wrong password");
  }
  return e.value;
}

SaveStatus MemorySaveStore::writeEntry(std::string_view key, const SaveValue& value,
                                       std::string_view password) {
  Entry* found = findEntry(key);
  if (auto bad = checkWritableUnlessKnown(found, key)) return std::move(*bad);
  // Inserting comes after the name check, so a refused name leaves no record behind.
  if (found == nullptr) found = &entries_.emplace(std::string(key), Entry{}).first->second;
  Entry& e = *found;
  e.validName = true;
  e.value = value;
  e.password.assign(password);
  e.damaged = false;
  ++e.writes;
  return {};
}

SaveStatus MemorySaveStore::deleteEntry(std::string_view key) {
  if (auto bad = checkWritableSaveName(key)) return std::move(*bad);
  // Erasing needs an iterator, so the map is searched directly. A missing entry counts as success.
  // The write count goes with the record, so entryWrites returns 0 afterwards.
  const auto it = entries_.find(key);
  if (it != entries_.end()) eraseEntry(it);
  return {};
}

bool MemorySaveStore::fileExists(std::string_view name) {
  const File* f = findFile(name);
  return f != nullptr && f->exists;
}

SaveResult<TagMap> MemorySaveStore::readFile(std::string_view name) {
  const File* f = findFile(name);
  if (auto bad = checkUnlessKnown(f, name)) return std::move(*bad);
  if (f == nullptr || !f->exists) return fail(SaveErrorCode::notFound, name, "no such file");
  if (f->damaged) return fail(SaveErrorCode::damaged, name, "damaged in memory");
  return f->maps[f->current];
}

SaveStatus MemorySaveStore::writeFile(std::string_view name, TagMap&& tags) {
  File* found = findFile(name);
  if (auto bad = checkWritableUnlessKnown(found, name)) return std::move(*bad);
  if (found == nullptr) found = &files_.emplace(std::string(name), File{}).first->second;
  File& f = *found;
  f.validName = true;
  // The new tags go into the older slot, then the index flips: with current 0, maps[1] is filled
  // and current becomes 1. The previous write stays in maps[0] for takeBuffer to hand out.
  f.spare() = std::move(tags);
  f.current = 1 - f.current;
  f.exists = true;
  f.damaged = false;
  ++f.writes;
  return {};
}

SaveStatus MemorySaveStore::deleteFile(std::string_view name) {
  File* f = findFile(name);
  if (auto bad = checkWritableUnlessKnown(f, name)) return std::move(*bad);
  if (f != nullptr) {
    // The record and its maps remain, so a later write reuses them and fileWrites goes on
    // counting.
    f->exists = false;
    f->damaged = false;
  }
  return {};
}

TagMap MemorySaveStore::takeBuffer(std::string_view name) {
  File* f = findFile(name);
  if (f == nullptr) return {};
  // Only the older map is moved out, so what readFile returns is untouched. The buffer may still
  // hold the tags of the write before last.
  return std::move(f->spare());
}

SaveResult<std::string> MemorySaveStore::keepEntryAside(std::string_view key) {
  if (auto bad = checkSaveName(key)) return std::move(*bad);
  const auto it = entries_.find(key);
  if (it == entries_.end()) return fail(SaveErrorCode::notFound, key, "no such entry");
  std::string aside = std::string(key) + ".kept";
  for (int n = 2; entries_.contains(aside); ++n)
    aside = std::string(key) + ".kept-" + std::to_string(n);
  // The whole record moves, so the kept entry still needs its password and keeps its damage mark
  // and write count.
  Entry kept = std::move(it->second);
  kept.validName = false;  // the new name was never checked (it may be too long)
  entries_.emplace(aside, std::move(kept));
  // Inserting into a std::map leaves iterators valid, so the old element can still be erased
  // through this one.
  eraseEntry(it);
  return aside;
}

SaveResult<std::string> MemorySaveStore::keepFileAside(std::string_view name) {
  SaveResult<std::string> aside = copyFileAside(name);
  if (!aside) return aside;
  // The copy succeeded, so the name is in the map and find cannot return end.
  File& file = files_.find(name)->second;
  file.exists = false;
  file.damaged = false;
  return aside;
}

SaveResult<std::string> MemorySaveStore::copyFileAside(std::string_view name) {
  if (auto bad = checkSaveName(name)) return std::move(*bad);
  const auto it = files_.find(name);
  if (it == files_.end() || !it->second.exists) {
    return fail(SaveErrorCode::notFound, name, "no such file");
  }
  const std::string aside = freeKeptFileName(name);
  // This may be the record of a deleted file, which is then reused. The insert leaves the source
  // iterator valid.
  File& kept = files_[aside];
  kept.tags() = it->second.tags();
  kept.exists = true;
  kept.damaged = it->second.damaged;
  ++kept.writes;
  return aside;
}

std::string MemorySaveStore::freeKeptFileName(std::string_view name) const {
  const auto taken = [this](const std::string& n) {
    const auto f = files_.find(n);
    // A deleted file's record does not block its name: if "run.kept" exists and "run.kept-2" was
    // deleted, "run.kept-2" is chosen again.
    return f != files_.end() && f->second.exists;
  };
  std::string aside = std::string(name) + ".kept";
  for (int n = 2; taken(aside); ++n) aside = std::string(name) + ".kept-" + std::to_string(n);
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
