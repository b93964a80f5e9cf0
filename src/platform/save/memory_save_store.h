#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <set>
#include <string>

#include "platform/save/save_store.h"

namespace castaway {

// A save store held in memory: the tests' and the simulator's backend. It
// keeps the same rules as the file store (a wrong password or a damaged
// entry is an error, names are checked alike), and lets tests damage what
// it holds.
class MemorySaveStore final : public SaveStore {
 public:
  MemorySaveStore() = default;
  // It remembers where its own names live: not to be copied or moved.
  MemorySaveStore(const MemorySaveStore&) = delete;
  MemorySaveStore& operator=(const MemorySaveStore&) = delete;
  ~MemorySaveStore() override = default;

  bool entryExists(std::string_view key) override;
  SaveResult<SaveValue> readEntry(std::string_view key, std::string_view password) override;
  SaveStatus writeEntry(std::string_view key, const SaveValue& value,
                        std::string_view password) override;
  SaveStatus deleteEntry(std::string_view key) override;

  bool fileExists(std::string_view name) override;
  SaveResult<TagMap> readFile(std::string_view name) override;
  SaveStatus writeFile(std::string_view name, TagMap&& tags) override;
  SaveStatus deleteFile(std::string_view name) override;
  TagMap takeBuffer(std::string_view name) override;
  SaveResult<std::string> keepEntryAside(std::string_view key) override;
  SaveResult<std::string> keepFileAside(std::string_view name) override;
  SaveResult<std::string> copyFileAside(std::string_view name) override;

  // Test hooks: the next reads of this entry or file fail as damaged,
  // until it is written again.
  void damageEntry(std::string_view key);
  void damageFile(std::string_view name);
  // Counts writes, so tests can see what was stored and when.
  int entryWrites(std::string_view key) const;
  int fileWrites(std::string_view name) const;

 private:
  struct Entry {
    SaveValue value;
    std::string password;
    bool damaged = false;
    int writes = 0;
    bool validName = false;  // written under a name that passed the check
  };
  struct File {
    // The last write and the one before it, whose storage takeBuffer hands
    // back; a write takes the older place, so no map moves twice.
    std::array<TagMap, 2> maps;
    std::size_t current = 0;
    TagMap& tags() { return maps[current]; }
    TagMap& spare() { return maps[1 - current]; }
    bool exists = false;
    bool damaged = false;
    int writes = 0;
    bool validName = false;  // written under a name that passed the check
  };
  using Entries = std::map<std::string, Entry, std::less<>>;
  using Files = std::map<std::string, File, std::less<>>;

  // The few names a game saves over and over (the run file, the registry,
  // fatesand) are found by one comparison with the names found last before
  // the map is searched. Map elements stay where they are until erased.
  template <class Map>
  struct Recent {
    static constexpr std::size_t kSize = 4;
    std::array<typename Map::value_type*, kSize> hits{};
    std::size_t next = 0;
  };
  template <class Map>
  static typename Map::mapped_type* lookUp(Map& map, Recent<Map>& recent, std::string_view name);
  Entry* findEntry(std::string_view key) { return lookUp(entries_, recentEntries_, key); }
  File* findFile(std::string_view name) { return lookUp(files_, recentFiles_, name); }
  // The first free name of "<name>.kept", "<name>.kept-2" ... among the files.
  std::string freeKeptFileName(std::string_view name) const;
  // Erasing an entry forgets the entries found last.
  void eraseEntry(Entries::iterator it);

  Entries entries_;
  Files files_;
  Recent<Entries> recentEntries_;
  Recent<Files> recentFiles_;
};

}  // namespace castaway
