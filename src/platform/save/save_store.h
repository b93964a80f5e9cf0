#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/save/save_result.h"
#include "platform/save/save_value.h"

namespace castaway {

// The typed store the game saves through. Two kinds of things live in it:
//  - named entries: one typed value under a key, optionally encrypted with a
//    password (the profile's statistics, fatesand, gear levels, play time);
//  - named files: many typed values under tags, written at once through a
//    SaveWriter and read through a SaveReader (run files, the achievement file).
// Backends: files in the data directory, and memory (tests, the simulator).
// Errors come back as values; no operation throws for bad data.
class SaveStore {
 public:
  virtual ~SaveStore() = default;

  // Named entries. An empty password stores and reads the entry in plain form.
  virtual bool entryExists(std::string_view key) = 0;
  virtual SaveResult<SaveValue> readEntry(std::string_view key, std::string_view password) = 0;
  virtual SaveStatus writeEntry(std::string_view key, const SaveValue& value,
                                std::string_view password) = 0;
  virtual SaveStatus deleteEntry(std::string_view key) = 0;

  // Named files of tags.
  virtual bool fileExists(std::string_view name) = 0;
  virtual SaveResult<TagMap> readFile(std::string_view name) = 0;
  virtual SaveStatus writeFile(std::string_view name, TagMap&& tags) = 0;
  virtual SaveStatus deleteFile(std::string_view name) = 0;

  // Moves an entry that cannot be used (tampered, wrong password) out of
  // the way under a new name, never overwriting or deleting anything, so
  // that the next write starts afresh while the old bytes are kept. Returns
  // the name it was kept under.
  virtual SaveResult<std::string> keepEntryAside(std::string_view key) {
    return SaveError{SaveErrorCode::io, std::string(key), {}, {}, "cannot keep aside"};
  }
  // The same for a named file (a run file the game cannot use).
  virtual SaveResult<std::string> keepFileAside(std::string_view name) {
    return SaveError{SaveErrorCode::io, std::string(name), {}, {}, "cannot keep aside"};
  }
  // Keeps a copy of a named file under a kept-aside name and leaves the file
  // where it is: a well-formed file whose contents the game cannot use all
  // of, before the game writes over it. Returns the name of the copy.
  virtual SaveResult<std::string> copyFileAside(std::string_view name) {
    return SaveError{SaveErrorCode::io, std::string(name), {}, {}, "cannot keep a copy aside"};
  }

  // Why what is written now lasts only for this session (the device refuses
  // to keep it), or empty when writes reach the device.
  virtual std::string sessionOnlyReason() const { return {}; }

  // A tag map to fill for the next write of this file. The memory backend
  // hands back the storage of an earlier write so that steady saving does
  // not allocate; SaveWriter drops the tags that the new write did not set.
  virtual TagMap takeBuffer(std::string_view name) {
    (void)name;
    return {};
  }
};

// Reads an entry as one type; a value of another type is a wrongType error.
template <class T>
SaveResult<T> readEntryAs(SaveStore& store, std::string_view key, std::string_view password = {}) {
  SaveResult<SaveValue> raw = store.readEntry(key, password);
  if (!raw) return raw.error();
  if (T* v = std::get_if<T>(&raw.value())) return std::move(*v);
  SaveError e{SaveErrorCode::wrongType, std::string(key), {}, {}, {}};
  e.detail = "stored as " + std::string(saveTypeName(raw.value())) + ", expected " +
             std::string(saveTypeNameOf<T>());
  return e;
}

// Collects tags for one file, then writes them all with one save().
class SaveWriter {
 public:
  SaveWriter(SaveStore& store, std::string_view name)
      : store_(&store), tags_(store.takeBuffer(name)) {
    if (name.size() <= kShortName) {
      name.copy(short_.data(), name.size());
      shortSize_ = static_cast<std::uint8_t>(name.size());
    } else {
      long_.assign(name);
    }
    tags_.markAllStale();
  }

  template <class T>
  void put(std::string_view tag, T&& value) {
    tags_.set(tag, std::forward<T>(value));
  }
  template <class T>
  void putList(std::string_view tag, std::span<const T> values) {
    tags_.assign<std::vector<T>>(tag, values);
  }
  template <class K, class V, class Range>
  void putMap(std::string_view tag, const Range& pairs) {
    tags_.assign<SavePairs<K, V>>(tag, pairs);
  }

  std::string_view name() const {
    return long_.empty() ? std::string_view(short_.data(), shortSize_) : std::string_view(long_);
  }
  TagMap& tags() { return tags_; }

  // Writes the file; the writer is empty afterwards.
  SaveStatus save() {
    tags_.dropStale();
    return store_->writeFile(name(), std::move(tags_));
  }

 private:
  // The name is held in place when it is short, as every file name of the
  // game is ("playerDataSurvive.txt" is too long for a string to hold
  // without allocating), so that opening a writer every night allocates
  // nothing; a longer name goes to long_.
  static constexpr std::size_t kShortName = 48;

  SaveStore* store_;
  std::array<char, kShortName> short_{};
  std::uint8_t shortSize_ = 0;
  std::string long_;
  TagMap tags_;
};

// Reads the tags of one file that was read whole when the reader opened.
class SaveReader {
 public:
  static SaveResult<SaveReader> open(SaveStore& store, std::string_view name) {
    SaveResult<TagMap> tags = store.readFile(name);
    if (!tags) return tags.error();
    return SaveReader(std::string(name), std::move(tags.value()));
  }

  bool tagExists(std::string_view tag) const { return tags_.find(tag) != nullptr; }

  template <class T>
  SaveResult<T> read(std::string_view tag) const {
    const SaveValue* v = tags_.find(tag);
    if (v == nullptr)
      return SaveError{SaveErrorCode::missingTag, name_, std::string(tag), {}, "no such tag"};
    if (const T* typed = std::get_if<T>(v)) return *typed;
    return SaveError{SaveErrorCode::wrongType,
                     name_,
                     std::string(tag),
                     {},
                     "stored as " + std::string(saveTypeName(*v)) + ", expected " +
                         std::string(saveTypeNameOf<T>())};
  }

  const TagMap& tags() const { return tags_; }
  const std::string& name() const { return name_; }

 private:
  SaveReader(std::string name, TagMap tags) : name_(std::move(name)), tags_(std::move(tags)) {}

  std::string name_;
  TagMap tags_;
};

}  // namespace castaway
