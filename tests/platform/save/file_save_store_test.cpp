// What only the file store does: documents on disk, damaged documents kept
// aside, encryption on disk, crash safety and I/O errors.

#include "platform/save/file_save_store.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>

#include "platform/core/paths.h"
#include "platform/save/default_save_store.h"
#include "save_test_support.h"
#include "support/named_pipe.h"

namespace castaway {
namespace {

namespace fs = std::filesystem;
using savetest::readBytes;
using savetest::same;
using savetest::writeBytes;

// Besides locking entries, this text is searched for in the stored document, which must not
// contain it.
constexpr const char* kPassword = "fatesand-password-23chr";
// Written as year, month, day, then hour, minute, second. It has to change together with the date
// set in open(), because the tests compare the full names of files kept aside, stamp included.
constexpr const char* kStamp = "20260101-120000";  // the manual clock's start

// Gives each test a temporary folder of its own with a store open on it. Tests go through the
// store for normal use and write straight to the paths it reports when they need a broken document
// in place.
class FileSaveStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here or inside open() makes GoogleTest skip the test body, so store() is not
    // used while store_ is null.
    ASSERT_FALSE(folder_.path().empty());
    open();
  }

  // Opens the store again, as a new program start would.
  void open() {
    // The old store goes before the new one opens, so that the folder has one store at a time, as
    // after a real restart.
    store_.reset();
    auto clock = std::make_unique<ManualClock>(LocalDateTime::fromCivil(2026, 1, 1, 12));
    // Taken before the move below, which leaves the local pointer empty. Each open() replaces the
    // clock and puts the time back to noon on 1 January 2026, so a test that needs another time
    // must set it after the call.
    clock_ = clock.get();
    auto opened = FileSaveStore::open(folder_.path(), std::move(clock));
    ASSERT_TRUE(opened.ok()) << opened.error().message();
    store_ = std::move(opened.value());
  }

  // The reference ends with the next open(), which destroys the store behind it. Call this again
  // after reopening rather than keeping the result.
  FileSaveStore& store() { return *store_; }
  std::string entries() const { return folder_.path() + "/entries"; }
  std::string files() const { return folder_.path() + "/files"; }

  // The names in a folder, sorted.
  static std::vector<std::string> namesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(dir)) names.push_back(item.path().filename());
    // Directory order is unspecified, so the names are sorted before tests compare whole lists or
    // pick one by index. A leading dot sorts before letters, which puts a hidden temporary file
    // first.
    std::sort(names.begin(), names.end());
    return names;
  }

  // Declared before the store, so it is destroyed after it: the folder outlives the store that
  // works in it.
  savetest::TempFolder folder_;
  // Not owned: it points at the clock handed to the current store, and lets a test move the time
  // that the store sees.
  ManualClock* clock_ = nullptr;
  std::unique_ptr<FileSaveStore> store_;
};

// Both numbers are exact in a float, so the texts "12.5" and "1234" and the values read back can
// be compared without tolerance.
const SaveValue kBalance = SavePairs<std::string, float>{{"qqweerrttyy", 12.5f}, {"money", 1234}};

// ---- the documents are text a person can read ----

TEST_F(FileSaveStoreTest, PlainEntriesAndFilesAreReadableJson) {
  ASSERT_TRUE(store().writeEntry("ytyqwyeic", kBalance, {}).ok());
  const std::string text = readBytes(store().entryPath("ytyqwyeic"));
  EXPECT_EQ(store().entryPath("ytyqwyeic"), entries() + "/ytyqwyeic.json");
  const auto doc = nlohmann::json::parse(text);
  EXPECT_EQ(doc["format"], 1);
  EXPECT_EQ(doc["type"], "map<string,float>");
  // The map is stored as a list of pairs, which keeps their order, and each float as text. A JSON
  // object or a bare number in these places counts as damage, as the table of damaged entries
  // shows.
  EXPECT_EQ(doc["value"], nlohmann::json::parse(R"([["qqweerrttyy","12.5"],["money","1234"]])"));

  SaveWriter writer(store(), "playerData.txt");
  writer.put("money", std::int32_t{120});
  // 0.1 has no exact float form. The document must hold the short text "0.1", not the longer
  // digits of the nearest float.
  writer.put("tempRmoney", 0.1f);
  writer.put("genius", std::vector<std::string>{"greed", "fat"});
  ASSERT_TRUE(writer.save().ok());
  // A named file keeps the name it was given, while an entry gets ".json" added to its key.
  EXPECT_EQ(store().filePath("playerData.txt"), files() + "/playerData.txt");
  const auto file = nlohmann::json::parse(readBytes(store().filePath("playerData.txt")));
  EXPECT_EQ(file["format"], 1);
  ASSERT_EQ(file["tags"].size(), 3u);
  // Tags are found by position here, so this also checks that they are stored in the order they
  // were put.
  EXPECT_EQ(file["tags"][0],
            nlohmann::json::parse(R"({"tag":"money","type":"int32","value":120})"));
  EXPECT_EQ(file["tags"][1],
            nlohmann::json::parse(R"({"tag":"tempRmoney","type":"float","value":"0.1"})"));
  EXPECT_EQ(file["tags"][2]["value"], nlohmann::json::parse(R"(["greed","fat"])"));
}

TEST_F(FileSaveStoreTest, AnEncryptedEntryShowsNothingOfItsValue) {
  ASSERT_TRUE(store().writeEntry("ytyqwyeic", kBalance, kPassword).ok());
  const std::string text = readBytes(store().entryPath("ytyqwyeic"));
  const auto doc = nlohmann::json::parse(text);
  EXPECT_EQ(doc["encryption"], "xchacha20poly1305-ietf");
  EXPECT_EQ(text.find("qqweerrttyy"), std::string::npos);
  // The type name must be hidden along with the value; a plain document would show
  // "map<string,float>". Base64 has no "<", so the ciphertext can't contain this text by chance.
  EXPECT_EQ(text.find("map<"), std::string::npos);
  EXPECT_EQ(text.find(kPassword), std::string::npos);
}

TEST_F(FileSaveStoreTest, EveryWriteUsesAFreshNonce) {
  ASSERT_TRUE(store().writeEntry("ytyqwyeic", kBalance, kPassword).ok());
  // Parsed before the second write, which replaces the document. Value, key and password are the
  // same both times, so only the nonce can make the two ciphertexts differ. Using a nonce twice
  // with one key would break the protection this cipher gives.
  const auto first = nlohmann::json::parse(readBytes(store().entryPath("ytyqwyeic")));
  ASSERT_TRUE(store().writeEntry("ytyqwyeic", kBalance, kPassword).ok());
  const auto second = nlohmann::json::parse(readBytes(store().entryPath("ytyqwyeic")));
  EXPECT_NE(first["nonce"], second["nonce"]);
  EXPECT_NE(first["ciphertext"], second["ciphertext"]);
  EXPECT_TRUE(same(store().readEntry("ytyqwyeic", kPassword).value(), kBalance));
}

// An entry written by this format's first version: the key derivation, the
// associated data and the envelope must keep reading it.
TEST_F(FileSaveStoreTest, AnEntryWrittenByTheFirstFormatStillDecrypts) {
  // Fixed bytes are used because a write followed by a read would still pass if both sides changed
  // in the same way. Don't regenerate this text to make the test pass: entries already on disk
  // would then be unreadable.
  writeBytes(store().entryPath("ytyqwyeic"), R"({
  "format": 1,
  "encryption": "xchacha20poly1305-ietf",
  "kdf": "blake2b-kdf:CstwSave:1",
  "nonce": "oqS24HfY2q27CGVfkEEIPpWNPgNLpsVP",
  "ciphertext": "jJJfMJ5uASFpieeH0q4/16Fiu5nWotZB80OuFT6OWoJjQ3zsRQeM32c1uy74+u9AoyfVeEbkkpRk3+up70fp67Hhdn7TGHBSgxWldnjhPS0LoQzQNvDLCZQjy6k4sQ=="
})");
  // This entry has a password of its own, not kPassword. The key matters as well, since an
  // encrypted entry can't be read under another one.
  const SaveResult<SaveValue> read = store().readEntry("ytyqwyeic", "example-password-23chrs");
  ASSERT_TRUE(read.ok()) << read.error().message();
  EXPECT_TRUE(same(read.value(), kBalance));
}

// ---- damaged documents ----

struct DamagedCase {
  const char* label;
  // A std::string rather than a C string, because the "binary junk" case starts with a zero byte.
  // It is built with its length of 4; without that it would end up empty.
  std::string text;
};

// The whole numbers lie just outside their limits: 2147483648 is one more than an int32 holds, and
// 9223372036854775808 is one more than an int64 holds, though it fits an unsigned 64-bit number
// and so parses without trouble. "1e50" is far above the largest float, about 3.4e38. The last two
// cases are encrypted documents with a faulty envelope, which counts as damage and not as a failed
// decryption.
const DamagedCase kDamagedEntries[] = {
    {"torn write", R"({"format": 1, "type": "int32", "val)"},
    {"empty file", ""},
    {"binary junk", std::string("\0\xff\xfe\x01", 4)},
    {"not an object", "[1, 2]"},
    {"no format", R"({"type": "int32", "value": 5})"},
    {"format as text", R"({"format": "1", "type": "int32", "value": 5})"},
    {"future format", R"({"format": 2, "type": "int32", "value": 5})"},
    {"no value", R"({"format": 1, "type": "int32"})"},
    {"unknown type", R"({"format": 1, "type": "int16", "value": 5})"},
    {"int32 as text", R"({"format": 1, "type": "int32", "value": "5"})"},
    {"int32 too large", R"({"format": 1, "type": "int32", "value": 2147483648})"},
    {"int32 too small", R"({"format": 1, "type": "int32", "value": -2147483649})"},
    {"int32 list item too small", R"({"format": 1, "type": "int32[]", "value": [-2147483649]})"},
    {"int32 fraction", R"({"format": 1, "type": "int32", "value": 5.5})"},
    {"int64 too large", R"({"format": 1, "type": "int64", "value": 9223372036854775808})"},
    {"float as number", R"({"format": 1, "type": "float", "value": 0.1})"},
    {"float text junk", R"({"format": 1, "type": "float", "value": "0.1x"})"},
    {"float out of range", R"({"format": 1, "type": "float", "value": "1e50"})"},
    {"bool as number", R"({"format": 1, "type": "bool", "value": 1})"},
    {"list with a number", R"({"format": 1, "type": "string[]", "value": ["a", 1]})"},
    {"pair of three", R"({"format": 1, "type": "map<int32,int32>", "value": [[1, 2, 3]]})"},
    {"map as object", R"({"format": 1, "type": "map<string,float>", "value": {"a": "1"}})"},
    {"record field unknown",
     R"({"format": 1, "type": "map<string,record>", "value": [["a", [["int16", 1]]]]})"},
    {"bad base64 text", R"({"format": 1, "type": "string", "value": {"base64": "***"}})"},
    {"envelope without nonce",
     R"({"format": 1, "encryption": "xchacha20poly1305-ietf", "kdf": "blake2b-kdf:CstwSave:1",
         "ciphertext": "AAAA"})"},
    {"unknown cipher",
     R"({"format": 1, "encryption": "rot13", "kdf": "blake2b-kdf:CstwSave:1", "nonce": "AAAA",
         "ciphertext": "AAAA"})"},
};

TEST_F(FileSaveStoreTest, ADamagedEntryIsKeptAsideNamedInTheErrorAndWrittenAfresh) {
  for (const DamagedCase& c : kDamagedEntries) {
    SCOPED_TRACE(c.label);
    writeBytes(store().entryPath("dhdjsak"), c.text);
    // Encrypted cases get a password so that the lack of one can't be the reason they fail. For
    // "unknown cipher" the fault left to find is then the envelope itself.
    const std::string password = c.text.find("encryption") != std::string::npos ? kPassword : "";
    const SaveResult<SaveValue> read = store().readEntry("dhdjsak", password);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error().code, SaveErrorCode::damaged) << read.error().message();
    const std::string kept = entries() + "/dhdjsak.json.damaged-" + kStamp;
    EXPECT_EQ(read.error().keptAside, kept);
    EXPECT_NE(read.error().message().find(kept), std::string::npos);
    EXPECT_EQ(readBytes(kept), c.text) << "the damaged bytes are kept as they were";
    // The document was moved, not copied, so its key is free again and the write below starts
    // afresh.
    EXPECT_FALSE(store().entryExists("dhdjsak"));

    ASSERT_TRUE(store().writeEntry("dhdjsak", std::int32_t{7}, {}).ok());
    // The fallback 0 differs from the 7 written, so a failed read can't pass for a good one.
    EXPECT_EQ(readEntryAs<std::int32_t>(store(), "dhdjsak").valueOr(0), 7);
    // The clock stands still, so the next case would find this name taken and get one ending in
    // "-2", which would not match the expected path.
    fs::remove(kept);
  }
}

TEST_F(FileSaveStoreTest, ADamagedFileIsKeptAsideAndTheNextSaveWorks) {
  const DamagedCase cases[] = {
      {"torn write", R"({"format": 1, "tags": [{"tag": "money", "type": "int32", "va)"},
      {"no tag list", R"({"format": 1})"},
      {"tag without a name", R"({"format": 1, "tags": [{"type": "int32", "value": 1}]})"},
      {"tag twice", R"({"format": 1, "tags": [{"tag": "a", "type": "int32", "value": 1},
                                              {"tag": "a", "type": "int32", "value": 2}]})"},
      {"bad value", R"({"format": 1, "tags": [{"tag": "a", "type": "int32", "value": "x"}]})"},
  };
  for (const DamagedCase& c : cases) {
    SCOPED_TRACE(c.label);
    writeBytes(store().filePath("playerData.txt"), c.text);
    // The whole document is checked when it is opened. Even "bad value", where one tag is wrong,
    // fails here before a tag is asked for.
    const SaveResult<SaveReader> reader = SaveReader::open(store(), "playerData.txt");
    ASSERT_FALSE(reader.ok());
    EXPECT_EQ(reader.error().code, SaveErrorCode::damaged);
    const std::string kept = files() + "/playerData.txt.damaged-" + kStamp;
    EXPECT_EQ(reader.error().keptAside, kept);
    EXPECT_EQ(readBytes(kept), c.text);
    EXPECT_FALSE(store().fileExists("playerData.txt"));

    SaveWriter writer(store(), "playerData.txt");
    writer.put("money", std::int32_t{90});
    ASSERT_TRUE(writer.save().ok());
    EXPECT_EQ(
        SaveReader::open(store(), "playerData.txt").value().read<std::int32_t>("money").valueOr(0),
        90);
    fs::remove(kept);
  }
}

TEST_F(FileSaveStoreTest, KeepingAsideNeverReplacesAnEarlierKeptFile) {
  const std::string base = entries() + "/fatefood.json.damaged-";
  for (const char* text : {"first", "second", "third"}) {
    // None of these texts is JSON, so the reads report damage and not a failed decryption,
    // although a password is given.
    writeBytes(store().entryPath("fatefood"), text);
    EXPECT_EQ(store().readEntry("fatefood", kPassword).error().code, SaveErrorCode::damaged);
  }
  // All three were kept within the same second of the manual clock. The first takes the plain
  // name, and the later ones add "-2" and "-3" instead of overwriting it.
  EXPECT_EQ(readBytes(base + kStamp), "first");
  EXPECT_EQ(readBytes(base + kStamp + "-2"), "second");
  EXPECT_EQ(readBytes(base + kStamp + "-3"), "third");

  // With a new time the name is free again, so the fourth file carries no number.
  clock_->setLocal(LocalDateTime::fromCivil(2026, 12, 31, 23, 59, 58));
  writeBytes(store().entryPath("fatefood"), "fourth");
  EXPECT_EQ(store().readEntry("fatefood", kPassword).error().keptAside, base + "20261231-235958");
}

TEST_F(FileSaveStoreTest, AnOversizedDocumentIsDamagedNotRead) {
  writeBytes(store().entryPath("ttime"), "{");
  // Makes the file one byte longer than the limit, the smallest size that must be refused. Growing
  // it this way spares the test from building the content in memory.
  fs::resize_file(store().entryPath("ttime"), FileSaveStore::kMaxDocumentBytes + 1);
  const SaveResult<SaveValue> read = store().readEntry("ttime", {});
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.error().code, SaveErrorCode::damaged);
  EXPECT_TRUE(fs::exists(read.error().keptAside));
}

// ---- encryption on disk ----

// Changes one character of a base64 member of the entry's document.
void tamper(const std::string& path, const char* member, char replacement = 0) {
  auto doc = nlohmann::json::parse(readBytes(path));
  std::string text = doc[member];
  // A character from the middle, because the last ones before any padding can carry unused bits,
  // and changing those might leave the decoded bytes the same.
  char& c = text[text.size() / 2];
  // With no replacement given, "A" becomes "B" and anything else becomes "A". The text then always
  // differs but is still valid base64, so the decryption has to notice the change. Passing '*'
  // breaks the base64 itself.
  c = replacement != 0 ? replacement : (c == 'A' ? 'B' : 'A');
  // Must follow the change above, which was made in the local copy and not in the document.
  doc[member] = text;
  writeBytes(path, doc.dump(2));
}

TEST_F(FileSaveStoreTest, ATamperedEntryFailsToDecryptAndStaysWhereItIs) {
  struct Case {
    const char* label;
    std::function<void(const std::string&)> change;
  };
  const Case cases[] = {
      {"ciphertext byte", [](const std::string& p) { tamper(p, "ciphertext"); }},
      {"nonce byte", [](const std::string& p) { tamper(p, "nonce"); }},
      {"ciphertext not base64", [](const std::string& p) { tamper(p, "ciphertext", '*'); }},
      {"ciphertext cut short",
       [](const std::string& p) {
         auto doc = nlohmann::json::parse(readBytes(p));
         // Four base64 characters stand for three bytes, fewer than the 16-byte authentication tag
         // alone, so there is nothing to decrypt.
         doc["ciphertext"] = "AAAA";
         writeBytes(p, doc.dump());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Each case starts from a sound entry; this write replaces the one the case before it tampered
    // with.
    ASSERT_TRUE(store().writeEntry("ytyqwyeic", kBalance, kPassword).ok());
    const std::string path = store().entryPath("ytyqwyeic");
    c.change(path);
    const std::string tampered = readBytes(path);

    const SaveResult<SaveValue> read = store().readEntry("ytyqwyeic", kPassword);
    ASSERT_FALSE(read.ok());
    // The envelope still has all its members, so this is not reported as damage. Changed bytes and
    // a wrong password give the same error, and moving the entry away would lose it for a caller
    // who merely used the wrong password.
    EXPECT_EQ(read.error().code, SaveErrorCode::decryptFailed);
    EXPECT_TRUE(read.error().keptAside.empty());
    EXPECT_EQ(readBytes(path), tampered) << "a failed decryption moves nothing";
  }
  // The caller decides: here it keeps the tampered entry aside.
  const SaveResult<std::string> kept = store().keepEntryAside("ytyqwyeic");
  ASSERT_TRUE(kept.ok());
  // An entry set aside on request is marked ".kept-", which tells it from one the store itself
  // found damaged.
  EXPECT_EQ(kept.value(), entries() + "/ytyqwyeic.json.kept-" + kStamp);
  EXPECT_FALSE(store().entryExists("ytyqwyeic"));
}

TEST_F(FileSaveStoreTest, AWrongPasswordLeavesTheEntryUntouched) {
  ASSERT_TRUE(store().writeEntry("fatessr", std::int32_t{4}, "gear-password").ok());
  const std::string before = readBytes(store().entryPath("fatessr"));
  EXPECT_EQ(store().readEntry("fatessr", "another-one").error().code, SaveErrorCode::decryptFailed);
  EXPECT_EQ(readBytes(store().entryPath("fatessr")), before);
  // Starting again must not touch the entry either: the right password still opens it afterwards.
  open();
  EXPECT_EQ(readEntryAs<std::int32_t>(store(), "fatessr", "gear-password").valueOr(0), 4);
}

TEST_F(FileSaveStoreTest, AnEncryptedEntryCopiedUnderAnotherKeyFails) {
  ASSERT_TRUE(store().writeEntry("fatessr", std::int32_t{9}, "gear-password").ok());
  ASSERT_TRUE(store().writeEntry("fatefood", std::int32_t{0}, "gear-password").ok());
  // The copy is a valid document under the right password, and only its key is wrong. If the key
  // were not bound into the encryption, the read below would return 9 instead of failing.
  fs::copy_file(store().entryPath("fatessr"), store().entryPath("fatefood"),
                fs::copy_options::overwrite_existing);
  const SaveResult<SaveValue> copied = store().readEntry("fatefood", "gear-password");
  ASSERT_FALSE(copied.ok());
  EXPECT_EQ(copied.error().code, SaveErrorCode::decryptFailed);
  EXPECT_EQ(readEntryAs<std::int32_t>(store(), "fatessr", "gear-password").valueOr(0), 9);
}

// ---- crash safety ----

TEST_F(FileSaveStoreTest, ACrashBeforeTheRenameKeepsTheOldEntry) {
  ASSERT_TRUE(store().writeEntry("ytyqwyeic", kBalance, kPassword).ok());
  const SaveValue newer = SavePairs<std::string, float>{{"qqweerrttyy", 99.5f}, {"money", 1234}};
  // Arms a stop for the next write only: the temporary file is written but not renamed over the
  // document. The write then reports an I/O error, and the store stays usable.
  store().stopNextWriteAt(savefile::WriteStop::afterTempWrite);
  const SaveStatus crashed = store().writeEntry("ytyqwyeic", newer, kPassword);
  ASSERT_FALSE(crashed.ok());
  EXPECT_EQ(crashed.error().code, SaveErrorCode::io);

  // The unfinished write is a hidden temporary file beside the old one,
  // which reads as before.
  const std::vector<std::string> names = namesIn(entries());
  ASSERT_EQ(names.size(), 2u);
  // The hidden file comes first because namesIn() sorts the dot before the "y" of the real entry.
  EXPECT_TRUE(names[0].starts_with(".ytyqwyeic.json.tmp-")) << names[0];
  EXPECT_EQ(names[1], "ytyqwyeic.json");
  EXPECT_TRUE(same(store().readEntry("ytyqwyeic", kPassword).value(), kBalance));

  // The next start removes the leftover; the old value is still there and
  // the next write goes through.
  open();
  EXPECT_EQ(namesIn(entries()), std::vector<std::string>{"ytyqwyeic.json"});
  EXPECT_TRUE(same(store().readEntry("ytyqwyeic", kPassword).value(), kBalance));
  ASSERT_TRUE(store().writeEntry("ytyqwyeic", newer, kPassword).ok());
  EXPECT_TRUE(same(store().readEntry("ytyqwyeic", kPassword).value(), newer));
}

TEST_F(FileSaveStoreTest, ACrashBeforeTheRenameKeepsTheOldRunFile) {
  {
    // The blocks end each writer before open() further down destroys the store it was given.
    SaveWriter writer(store(), "playerData.txt");
    writer.put("days", std::int32_t{12});
    ASSERT_TRUE(writer.save().ok());
  }
  const std::string before = readBytes(store().filePath("playerData.txt"));
  store().stopNextWriteAt(savefile::WriteStop::afterTempWrite);
  {
    SaveWriter writer(store(), "playerData.txt");
    writer.put("days", std::int32_t{13});
    EXPECT_EQ(writer.save().error().code, SaveErrorCode::io);
  }
  // Compares bytes, which is stricter than reading the tag: the interrupted save may not have
  // touched the document at all.
  EXPECT_EQ(readBytes(store().filePath("playerData.txt")), before);
  open();
  EXPECT_EQ(namesIn(files()), std::vector<std::string>{"playerData.txt"});
  EXPECT_EQ(
      SaveReader::open(store(), "playerData.txt").value().read<std::int32_t>("days").valueOr(0),
      12);
}

TEST_F(FileSaveStoreTest, ACrashDuringTheFirstWriteLeavesNoEntry) {
  store().stopNextWriteAt(savefile::WriteStop::afterTempWrite);
  EXPECT_FALSE(store().writeEntry("djucxnm123", std::int32_t{1}, {}).ok());
  EXPECT_FALSE(store().entryExists("djucxnm123"));
  // With no earlier document to fall back on, the answer is "not found" rather than "damaged": the
  // leftover temporary file is not taken for the entry.
  EXPECT_EQ(store().readEntry("djucxnm123", {}).error().code, SaveErrorCode::notFound);
  // The hook stops one write only.
  EXPECT_TRUE(store().writeEntry("djucxnm123", std::int32_t{1}, {}).ok());
}

TEST_F(FileSaveStoreTest, OpeningRemovesOnlyLeftoverTemporaryFiles) {
  // Both have a leading dot and ".tmp-" with six characters after the document's name.
  const std::vector<std::string> leftovers = {entries() + "/.ytyqwyeic.json.tmp-a1B2c3",
                                              files() + "/.playerData.txt.tmp-Zz9Yy8"};
  // Near misses that must survive: a damaged document kept aside, a name with ".tmp-" but no
  // leading dot, and a hidden file without ".tmp-".
  const std::vector<std::string> kept = {entries() + "/ddlyakl421.json.damaged-" + kStamp,
                                         files() + "/notes.tmp-abcdef", files() + "/.profile"};
  for (const std::string& p : leftovers) writeBytes(p, "{\"format\": 1, \"type\"");
  for (const std::string& p : kept) writeBytes(p, "keep me");
  open();
  for (const std::string& p : leftovers) EXPECT_FALSE(fs::exists(p)) << p;
  for (const std::string& p : kept) EXPECT_TRUE(fs::exists(p)) << p;
}

// ---- I/O failures ----

TEST_F(FileSaveStoreTest, AnUnusableFolderIsAnIoError) {
  fs::remove_all(entries());
  // A regular file under the folder's name means the folder can't simply be made again. Unlike
  // removed permissions, this also stops a test run by root.
  writeBytes(entries(), "a file where the folder should be");
  const SaveStatus write = store().writeEntry("ttime", std::int32_t{5}, {});
  ASSERT_FALSE(write.ok());
  EXPECT_EQ(write.error().code, SaveErrorCode::io);
  EXPECT_FALSE(write.error().detail.empty());
  // Not "not found": a caller must be able to tell an entry that was never written from one that
  // can't be reached.
  EXPECT_EQ(store().readEntry("ttime", {}).error().code, SaveErrorCode::io);
  EXPECT_EQ(readBytes(entries()), "a file where the folder should be");
}

TEST_F(FileSaveStoreTest, AFolderRemovedWhileRunningIsMadeAgainOnWrite) {
  // Here the name is left free, unlike in the test above, so the write can make the folder again
  // and succeed.
  fs::remove_all(files());
  TagMap tags;
  tags.set("all", SavePairs<std::string, SaveRecord>{});
  ASSERT_TRUE(store().writeFile("achievementData.txt", std::move(tags)).ok());
  EXPECT_TRUE(store().fileExists("achievementData.txt"));
}

// Something other than a regular file in a document's place (a named pipe
// that no one writes to, a folder): the read neither waits nor calls it
// damage. The document exists but reads as an I/O error naming what is
// there, and nothing is moved aside, kept or removed.
struct NotAFileCase {
  // Becomes the last part of the test's name, where GoogleTest allows only letters, digits and
  // underscores.
  const char* name;
  bool pipe;  // else a folder
  // Words that the error message must contain.
  const char* kind;
};

class NotAFileInItsPlace : public FileSaveStoreTest,
                           public ::testing::WithParamInterface<NotAFileCase> {};

TEST_P(NotAFileInItsPlace, IsUnreadableNeverDamaged) {
  const NotAFileCase& c = GetParam();
  const fs::path entry = entries() + "/ttime.json";
  const fs::path file = files() + "/playerData.txt";
  // Keeps the pipes until the end of the test, where each is asked whether something waited on it.
  std::vector<std::unique_ptr<testing::NamedPipe>> pipes;
  for (const fs::path& place : {entry, file}) {
    if (c.pipe) {
      pipes.push_back(std::make_unique<testing::NamedPipe>(place));
      ASSERT_TRUE(pipes.back()->made());
    } else {
      fs::create_directory(place);
    }
  }
  // Existing and being readable are separate questions: the place is taken, so the answer is true
  // although the reads below fail.
  EXPECT_TRUE(store().entryExists("ttime"));
  EXPECT_TRUE(store().fileExists("playerData.txt"));
  const SaveResult<SaveValue> value = store().readEntry("ttime", {});
  const SaveResult<TagMap> tags = store().readFile("playerData.txt");
  for (const SaveError& error : {value.error(), tags.error()}) {
    EXPECT_EQ(error.code, SaveErrorCode::io) << error.message();
    EXPECT_NE(error.message().find(c.kind), std::string::npos) << error.message();
    EXPECT_TRUE(error.keptAside.empty());
  }
  // The two calls answer differently: setting the entry aside finds no document to move, while
  // copying the file reports an I/O error. In both cases the listings below must be unchanged.
  EXPECT_EQ(store().keepEntryAside("ttime").error().code, SaveErrorCode::notFound);
  EXPECT_EQ(store().copyFileAside("playerData.txt").error().code, SaveErrorCode::io);
  for (const auto& pipe : pipes) EXPECT_FALSE(pipe->waitedOn()) << pipe->path();
  EXPECT_EQ(namesIn(entries()), std::vector<std::string>{"ttime.json"});
  EXPECT_EQ(namesIn(files()), std::vector<std::string>{"playerData.txt"});
  EXPECT_EQ(fs::is_fifo(entry), c.pipe);
}

// The last argument names the cases, giving for example
// "Kinds/NotAFileInItsPlace.IsUnreadableNeverDamaged/NamedPipe" instead of a number at the end.
INSTANTIATE_TEST_SUITE_P(Kinds, NotAFileInItsPlace,
                         ::testing::Values(NotAFileCase{"NamedPipe", true, "named pipe"},
                                           NotAFileCase{"Folder", false, "folder"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DefaultSaveStore, LivesInTheDataDirectoryAndMakesIt) {
  savetest::TempFolder base;
  // Three levels that don't exist yet, so opening the store has to create the whole path and not
  // just its last folder.
  const std::string dir = base.path() + "/not/yet/there";
  paths::setDataDirOverride(dir);
  // The override holds for the whole process, so it is cleared in a destructor, which also runs
  // when an ASSERT leaves the test early. Otherwise later tests would use this test's folder. As
  // it is declared after the temporary folder, it runs before that folder's own destructor.
  struct Restore {
    ~Restore() { paths::setDataDirOverride({}); }
  } restore;
  SaveResult<std::unique_ptr<FileSaveStore>> opened = openDefaultSaveStore();
  ASSERT_TRUE(opened.ok()) << opened.error().message();
  EXPECT_EQ(opened.value()->folder(), dir);
  ASSERT_TRUE(opened.value()->writeEntry("ttime", std::int32_t{60}, {}).ok());
  EXPECT_TRUE(fs::exists(dir + "/entries/ttime.json"));
  // Opened while the first store is still in use. Finding the entry that the first one wrote shows
  // that both functions lead to the same directory.
  const std::unique_ptr<SaveStore> store = makeDefaultSaveStore();
  EXPECT_TRUE(store->entryExists("ttime"));
}

}  // namespace
}  // namespace castaway
