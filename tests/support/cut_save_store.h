#pragma once

#include <limits>

#include "platform/save/forwarding_save_store.h"

namespace castaway::testing {

// A store that lets its first `budget` writes through to the store it
// views and drops every later one, as a program killed after that write
// would: what reaches the inner store is what a restart finds. Reads go on
// as before. Writes are entry and file writes, deletions and keeping aside.
class CutSaveStore final : public ForwardingSaveStore {
 public:
  static constexpr int kNoCut = std::numeric_limits<int>::max();

  CutSaveStore(SaveStore& inner, int budget) : ForwardingSaveStore(inner), left_(budget) {}

  // How many writes were asked for, let through or not.
  int writes() const { return writes_; }

  SaveStatus writeEntry(std::string_view k, const SaveValue& v, std::string_view p) override {
    if (!pass()) return {};
    return inner().writeEntry(k, v, p);
  }
  SaveStatus deleteEntry(std::string_view k) override {
    if (!pass()) return {};
    return inner().deleteEntry(k);
  }
  SaveStatus writeFile(std::string_view n, TagMap&& t) override {
    if (!pass()) return {};
    return inner().writeFile(n, std::move(t));
  }
  SaveStatus deleteFile(std::string_view n) override {
    if (!pass()) return {};
    return inner().deleteFile(n);
  }
  SaveResult<std::string> keepEntryAside(std::string_view k) override {
    if (!pass()) return SaveError{SaveErrorCode::io, std::string(k), {}, {}, "cut"};
    return inner().keepEntryAside(k);
  }
  SaveResult<std::string> keepFileAside(std::string_view n) override {
    if (!pass()) return SaveError{SaveErrorCode::io, std::string(n), {}, {}, "cut"};
    return inner().keepFileAside(n);
  }
  SaveResult<std::string> copyFileAside(std::string_view n) override {
    if (!pass()) return SaveError{SaveErrorCode::io, std::string(n), {}, {}, "cut"};
    return inner().copyFileAside(n);
  }

 private:
  bool pass() {
    ++writes_;
    if (left_ <= 0) return false;
    if (left_ != kNoCut) --left_;
    return true;
  }

  int left_;
  int writes_ = 0;
};

}  // namespace castaway::testing
