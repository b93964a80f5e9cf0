#pragma once

#include "platform/save/save_store.h"

namespace castaway {

// A store that hands every call to another store it does not own. Tests
// derive from it to change one call (a refused read) or to let a store
// outlive the game that uses it.
class ForwardingSaveStore : public SaveStore {
 public:
  explicit ForwardingSaveStore(SaveStore& inner) : inner_(inner) {}

  bool entryExists(std::string_view k) override { return inner_.entryExists(k); }
  SaveResult<SaveValue> readEntry(std::string_view k, std::string_view p) override {
    return inner_.readEntry(k, p);
  }
  SaveStatus writeEntry(std::string_view k, const SaveValue& v, std::string_view p) override {
    return inner_.writeEntry(k, v, p);
  }
  SaveStatus deleteEntry(std::string_view k) override { return inner_.deleteEntry(k); }
  bool fileExists(std::string_view n) override { return inner_.fileExists(n); }
  SaveResult<TagMap> readFile(std::string_view n) override { return inner_.readFile(n); }
  SaveStatus writeFile(std::string_view n, TagMap&& t) override {
    return inner_.writeFile(n, std::move(t));
  }
  SaveStatus deleteFile(std::string_view n) override { return inner_.deleteFile(n); }
  TagMap takeBuffer(std::string_view n) override { return inner_.takeBuffer(n); }
  SaveResult<std::string> keepEntryAside(std::string_view k) override {
    return inner_.keepEntryAside(k);
  }
  SaveResult<std::string> keepFileAside(std::string_view n) override {
    return inner_.keepFileAside(n);
  }
  SaveResult<std::string> copyFileAside(std::string_view n) override {
    return inner_.copyFileAside(n);
  }
  std::string sessionOnlyReason() const override { return inner_.sessionOnlyReason(); }

 protected:
  SaveStore& inner() { return inner_; }

 private:
  SaveStore& inner_;
};

}  // namespace castaway
