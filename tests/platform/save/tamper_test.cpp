// What the file store detects when someone changes its files by hand, and
// what it does not: an encrypted entry flipped, cut, swapped with another or
// renamed to another key is caught; a plain entry swapped, or any entry put
// back as an older copy of itself, reads as it stands (docs/save-format.md).

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>

#include "platform/save/file_save_store.h"
#include "platform/save/save_json.h"
#include "save_test_support.h"

namespace castaway {
namespace {

namespace fs = std::filesystem;
using savetest::readBytes;
using savetest::writeBytes;

// Both encrypted entries share this password, so a swapped entry cannot be rejected merely for
// being sealed with another one.
constexpr const char* kGearPassword = "gear-pass-13c";

// Stores two encrypted and two plain entries, then lets each test alter the files behind the open
// store's back and read them through it.
class TamperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder_.path().empty());
    auto opened = FileSaveStore::open(folder_.path(), std::make_unique<ManualClock>());
    ASSERT_TRUE(opened.ok());
    store_ = std::move(opened.value());
    // The four values differ, so a wrong result shows which entry's content was read.
    ASSERT_TRUE(store_->writeEntry("fatessr", std::int32_t{9}, kGearPassword).ok());
    ASSERT_TRUE(store_->writeEntry("fatefood", std::int32_t{2}, kGearPassword).ok());
    ASSERT_TRUE(store_->writeEntry("dhdjsak", std::int32_t{40}, {}).ok());
    ASSERT_TRUE(store_->writeEntry("dhdjsdd", std::int32_t{7000}, {}).ok());
  }
  std::string path(std::string_view key) const { return store_->entryPath(key); }
  SaveResult<std::int32_t> gear(std::string_view key) {
    return readEntryAs<std::int32_t>(*store_, key, kGearPassword);
  }

  savetest::TempFolder folder_;
  std::unique_ptr<FileSaveStore> store_;
};

// Changes the decoded bytes of a base64 member of an entry's envelope.
void changeSealed(const std::string& file, const char* member,
                  const std::function<void(std::string&)>& change) {
  // The change is made to the decoded bytes and encoded again, so the file stays valid JSON with
  // valid base64. A failure then comes from the decryption and not from parsing.
  auto doc = nlohmann::json::parse(readBytes(file));
  std::optional<std::string> bytes = savejson::fromBase64(doc[member].get<std::string>());
  // A fatal assertion leaves only this helper, not the test that called it; the file is then still
  // unchanged.
  ASSERT_TRUE(bytes);
  change(*bytes);
  doc[member] = savejson::toBase64(*bytes);
  writeBytes(file, doc.dump(2));
}

// One change made by hand, given the paths of both encrypted entries, with the outcome expected
// from reading each of them.
struct Tampering {
  const char* name;
  std::function<void(const TamperTest&, const std::string& sr, const std::string& food)> change;
  SaveErrorCode fatessr;                  // what reading "fatessr" gives afterwards
  std::optional<SaveErrorCode> fatefood;  // and "fatefood"; none: its own value, 2
};

void PrintTo(const Tampering& c, std::ostream* out) {
  *out << c.name;
}

// The parameter is mixed in here and not in the base fixture, so the tests below can use
// TamperTest without one.
class EncryptedTamperTest : public TamperTest, public ::testing::WithParamInterface<Tampering> {};

TEST_P(EncryptedTamperTest, IsDetectedAndNothingWrongIsRead) {
  const Tampering& c = GetParam();
  c.change(*this, path("fatessr"), path("fatefood"));
  const SaveResult<std::int32_t> sr = gear("fatessr");
  // Fatal, because the error is read next and exists only if the read failed.
  ASSERT_FALSE(sr.ok()) << "read " << sr.value();
  EXPECT_EQ(sr.error().code, c.fatessr) << sr.error().message();
  const SaveResult<std::int32_t> food = gear("fatefood");
  // When only one file was touched, its neighbour must still decrypt to 2: damage to one entry
  // does not spread.
  if (c.fatefood) {
    ASSERT_FALSE(food.ok()) << "read " << food.value();
    EXPECT_EQ(food.error().code, *c.fatefood) << food.error().message();
  } else {
    EXPECT_EQ(food.valueOr(-1), 2);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, EncryptedTamperTest,
    ::testing::Values(
        Tampering{"OneCiphertextBitFlipped",
                  [](const TamperTest&, const std::string& sr, const std::string&) {
                    // A single bit is the smallest possible change, and the decryption must fail
                    // instead of giving a slightly different number.
                    changeSealed(sr, "ciphertext", [](std::string& b) { b[0] ^= 0x01; });
                  },
                  SaveErrorCode::decryptFailed, std::nullopt},
        Tampering{"TheTagFlipped",
                  [](const TamperTest&, const std::string& sr, const std::string&) {
                    // This case takes the tag to be the end of the ciphertext member, so it alters
                    // the last byte.
                    changeSealed(sr, "ciphertext", [](std::string& b) { b.back() ^= 0x80; });
                  },
                  SaveErrorCode::decryptFailed, std::nullopt},
        Tampering{"OneNonceBitFlipped",
                  [](const TamperTest&, const std::string& sr, const std::string&) {
                    // Index 5 needs a nonce of at least six bytes.
                    changeSealed(sr, "nonce", [](std::string& b) { b[5] ^= 0x10; });
                  },
                  SaveErrorCode::decryptFailed, std::nullopt},
        Tampering{"CiphertextTruncated",
                  [](const TamperTest&, const std::string& sr, const std::string&) {
                    // The shortened bytes are encoded afresh, so the envelope still parses and the
                    // answer is decryptFailed, not damaged.
                    changeSealed(sr, "ciphertext", [](std::string& b) { b.resize(b.size() - 1); });
                  },
                  SaveErrorCode::decryptFailed, std::nullopt},
        Tampering{"FileTruncated",
                  [](const TamperTest&, const std::string& sr, const std::string&) {
                    // Half of the JSON text no longer parses, so the store gives up before any
                    // decryption and answers damaged. The text is read first because writeBytes
                    // empties the file on opening it.
                    const std::string text = readBytes(sr);
                    writeBytes(sr, text.substr(0, text.size() / 2));
                  },
                  SaveErrorCode::damaged, std::nullopt},
        Tampering{"TwoEntriesSwapped",
                  [](const TamperTest&, const std::string& sr, const std::string& food) {
                    // Each file is intact and sealed with the right password; only a tie between
                    // the sealed content and its key can expose the exchange, and it must do so on
                    // both sides.
                    const std::string a = readBytes(sr);
                    writeBytes(sr, readBytes(food));
                    writeBytes(food, a);
                  },
                  SaveErrorCode::decryptFailed, SaveErrorCode::decryptFailed},
        Tampering{"RenamedToAnotherKey",
                  [](const TamperTest&, const std::string& sr, const std::string& food) {
                    // The rename replaces the second entry's file. The first key then has no file,
                    // hence notFound, and the second holds content sealed for the first, hence
                    // decryptFailed.
                    fs::rename(sr, food);
                  },
                  SaveErrorCode::notFound, SaveErrorCode::decryptFailed}),
    [](const auto& info) { return std::string(info.param.name); });

// A failed decryption leaves the bytes where they are: the caller decides.
TEST_F(TamperTest, ADetectedChangeMovesNothing) {
  changeSealed(path("fatessr"), "ciphertext", [](std::string& b) { b[0] ^= 0x01; });
  // Read after the change, so the comparison below shows whether the failed read itself altered,
  // moved or deleted the file.
  const std::string tampered = readBytes(path("fatessr"));
  EXPECT_EQ(gear("fatessr").error().code, SaveErrorCode::decryptFailed);
  EXPECT_EQ(readBytes(path("fatessr")), tampered);
}

// What plain entries, and every entry, do not promise: these read as they
// stand. The save format says so, so that nobody relies on more.
TEST_F(TamperTest, ASwappedPlainEntryIsNotDetected) {
  const std::string a = readBytes(path("dhdjsak"));
  writeBytes(path("dhdjsak"), readBytes(path("dhdjsdd")));
  writeBytes(path("dhdjsdd"), a);
  // 40 and 7000 have changed places, and each reads as a valid value of the other key.
  EXPECT_EQ(readEntryAs<std::int32_t>(*store_, "dhdjsak").valueOr(-1), 7000);
  EXPECT_EQ(readEntryAs<std::int32_t>(*store_, "dhdjsdd").valueOr(-1), 40);
}

TEST_F(TamperTest, AnOlderCopyPutBackIsNotDetectable) {
  const std::string older = readBytes(path("fatessr"));
  // Replaces 9 with 10 before the saved bytes return. Those were sealed for this very key and
  // password, so they decrypt, and even the store that has just written 10 does not notice.
  ASSERT_TRUE(store_->writeEntry("fatessr", std::int32_t{10}, kGearPassword).ok());
  writeBytes(path("fatessr"), older);
  EXPECT_EQ(gear("fatessr").valueOr(-1), 9) << "a replayed older file reads as that older value";
}

}  // namespace
}  // namespace castaway
