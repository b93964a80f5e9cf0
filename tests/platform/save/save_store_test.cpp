// The behaviour every save backend shares, run on the memory store and on the
// file store alike, so that tests written against memory hold on the device.

#include "platform/save/save_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>

#include "platform/save/file_save_store.h"
#include "platform/save/memory_save_store.h"
#include "platform/save/save_name.h"
#include "save_test_support.h"

namespace castaway {
namespace {

using savetest::same;

struct Backend {
  const char* name;
  // Makes a store over the folder; a persistent backend is made again by
  // reopen(), as a new program start would.
  std::function<std::unique_ptr<SaveStore>(const std::string& folder)> make;
  // False when the data lives only in the store object; reopen() then keeps that object, since a
  // new one would start empty.
  bool persistent;
};

const Backend kBackends[] = {
    {"Memory", [](const std::string&) { return std::make_unique<MemorySaveStore>(); }, false},
    {"File",
     [](const std::string& folder) -> std::unique_ptr<SaveStore> {
       // A failed open becomes a null pointer, which the assertions in SetUp() and reopen()
       // report.
       auto opened = FileSaveStore::open(folder, std::make_unique<ManualClock>());
       return opened ? std::move(opened.value()) : nullptr;
     },
     true},
};

// Each test gets a fixture of its own, so it starts with a new folder and a new store and sees
// nothing another test wrote. The tests reach the backend only through store() and reopen(), which
// lets one body serve both.
class SaveStoreTest : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp() keeps the test body from running, so the body can use the store
    // without checking it for null.
    ASSERT_FALSE(folder_.path().empty());
    store_ = GetParam().make(folder_.path());
    ASSERT_NE(store_, nullptr);
  }

  // The reference is good only until reopen(), which may destroy the store behind it. Writers and
  // readers made from it should therefore be finished by then, and callers fetch it anew each
  // time.
  SaveStore& store() { return *store_; }

  // A new program start on the same data: the file backend reads from disk.
  void reopen() {
    if (!GetParam().persistent) return;
    // The old store goes before the new one is made. Assigning directly would open the second
    // while the first still had the folder, and anything the first does on destruction would come
    // too late to be read.
    store_.reset();
    store_ = GetParam().make(folder_.path());
    ASSERT_NE(store_, nullptr);
  }

  // Declared before store_, so it is destroyed after it: the store still has its folder while it
  // shuts down.
  savetest::TempFolder folder_;
  std::unique_ptr<SaveStore> store_;
};

// ---- values ----

struct ValueCase {
  const char* key;
  SaveValue value;
};

// The keys must differ from one another, because the same list is written both as single entries
// and as the tags of one file, where a repeated key would leave fewer tags than cases. The map
// with key 3 twice and out of order shows that pairs are kept as a list, neither sorted nor
// merged.
std::vector<ValueCase> valueCases() {
  // Two NaNs that differ in sign and in payload bits. Text that said only "nan" would lose both,
  // so these cases fail if a backend keeps less than the full 32 bits.
  const float nanWithPayload = std::bit_cast<float>(std::uint32_t{0x7fc0'1234});
  const float negativeNan = std::bit_cast<float>(std::uint32_t{0xffc0'0001});
  return {
      {"int32", std::int32_t{-17}},
      {"int32.min", std::numeric_limits<std::int32_t>::min()},
      {"int32.max", std::numeric_limits<std::int32_t>::max()},
      {"int64.ticks", std::int64_t{639'093'024'000'000'000}},
      {"int64.min", std::numeric_limits<std::int64_t>::min()},
      {"int64.max", std::numeric_limits<std::int64_t>::max()},
      {"int64.beyond-double", std::int64_t{9'007'199'254'740'993}},  // 2^53 + 1
      {"float.tenth", 0.1f},
      {"float.negzero", -0.0f},
      {"float.tiny", 1e-30f},
      {"float.denormal", std::numeric_limits<float>::denorm_min()},
      {"float.max", std::numeric_limits<float>::max()},
      {"float.lowest", std::numeric_limits<float>::lowest()},
      {"float.inf", std::numeric_limits<float>::infinity()},
      {"float.neginf", -std::numeric_limits<float>::infinity()},
      {"float.nan", nanWithPayload},
      {"float.negnan", negativeNan},
      {"float.sum", 0.1f + 0.2f + 0.3f},
      {"bool.true", true},
      {"bool.false", false},
      {"string.empty", std::string()},
      {"string.unicode", std::string("漂流者 — 命运沙 ✓ \"quoted\" \\ tab\t nl\n")},
      {"string.nul-and-bytes", std::string("a\0b\xff\xfe", 5)},
      {"strings", std::vector<std::string>{"greed", "fat", "", "オタク"}},
      {"strings.empty", std::vector<std::string>{}},
      {"ints", std::vector<std::int32_t>{6, 3, 0, 5, -1}},
      {"ints.empty", std::vector<std::int32_t>{}},
      {"map.int-string", SavePairs<std::int32_t, std::string>{{3, "food"}, {0, "water"}, {3, "x"}}},
      {"map.int-string.empty", SavePairs<std::int32_t, std::string>{}},
      {"map.int-float", SavePairs<std::int32_t, float>{{6, 12.5f}, {7, -0.0f}, {1, 0.1f}}},
      {"map.int-int", SavePairs<std::int32_t, std::int32_t>{{9, 2}, {1, 1}}},
      {"map.string-float", SavePairs<std::string, float>{{"qqweerrttyy", 3.3f}, {"money", 1234}}},
      {"map.string-float.empty", SavePairs<std::string, float>{}},
      {"map.string-record",
       SavePairs<std::string, SaveRecord>{
           {"ach_ssr",
            {std::string("ach_ssr"), std::int32_t{100}, std::int32_t{37}, std::int32_t{5}, false}},
           {"mixed", {std::int64_t{-5'000'000'000}, 1e-30f, true, std::string("\xff")}},
           {"empty", {}}}},
      {"map.string-record.empty", SavePairs<std::string, SaveRecord>{}},
  };
}

TEST_P(SaveStoreTest, EveryValueTypeComesBackExactlyPlainAndEncrypted) {
  const std::vector<ValueCase> cases = valueCases();
  // The empty password writes the entries in plain form. The second round writes over the same
  // keys with a password, so it also covers an encrypted entry replacing a plain one.
  for (const char* password : {"", "p4ssw0rd-of-23-letters!"}) {
    for (const ValueCase& c : cases) {
      ASSERT_TRUE(store().writeEntry(c.key, c.value, password).ok()) << c.key;
    }
    // Reading starts only after the whole list is written and the store made anew, so the file
    // backend cannot answer from memory, and an entry damaged by a later write would show.
    reopen();
    for (const ValueCase& c : cases) {
      SaveResult<SaveValue> back = store().readEntry(c.key, password);
      ASSERT_TRUE(back.ok()) << c.key << ": " << back.error().message();
      EXPECT_TRUE(same(back.value(), c.value)) << c.key << " with password \"" << password << "\"";
    }
  }
}

TEST_P(SaveStoreTest, EveryValueTypeComesBackFromAFileTag) {
  const std::vector<ValueCase> cases = valueCases();
  {
    // The inner block ends the writer's life before reopen() replaces the store it was made from.
    SaveWriter writer(store(), "all.txt");
    // std::visit passes each value on with its own static type, so put() is tried with each type
    // in the list rather than with the variant.
    for (const ValueCase& c : cases)
      std::visit([&](const auto& v) { writer.put(c.key, v); }, c.value);
    ASSERT_TRUE(writer.save().ok());
  }
  reopen();
  SaveResult<SaveReader> reader = SaveReader::open(store(), "all.txt");
  ASSERT_TRUE(reader.ok()) << reader.error().message();
  // The sizes must match before the loop, which indexes the stored tags by case number; going by
  // index also checks that the tags keep the order they were written in.
  ASSERT_EQ(reader.value().tags().items().size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const auto& [tag, value] = reader.value().tags().items()[i];
    EXPECT_EQ(tag, cases[i].key);
    EXPECT_TRUE(same(value, cases[i].value)) << tag;
  }
}

TEST_P(SaveStoreTest, ReadEntryAsTellsAWrongTypeFromAMissingEntry) {
  ASSERT_TRUE(store().writeEntry("dhdjsak", std::int32_t{4}, {}).ok());
  // The fallback 0 differs from the stored 4, so a failed read cannot pass for a good one.
  EXPECT_EQ(readEntryAs<std::int32_t>(store(), "dhdjsak").valueOr(0), 4);
  // An int32 is not converted to a float on request. The caller gets wrongType and can tell an
  // entry of an unexpected kind from one that was never written.
  const SaveResult<float> wrong = readEntryAs<float>(store(), "dhdjsak");
  ASSERT_FALSE(wrong.ok());
  EXPECT_EQ(wrong.error().code, SaveErrorCode::wrongType);
  const SaveResult<std::int32_t> missing = readEntryAs<std::int32_t>(store(), "nothing");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().code, SaveErrorCode::notFound);
}

// ---- files through the writer and the reader ----

TEST_P(SaveStoreTest, WriterKeepsTheOrderOfManyTagsAndALaterSaveDropsUnsetOnes) {
  constexpr int kTags = 60;
  {
    SaveWriter writer(store(), "playerData.txt");
    // Names chosen so that neither alphabetical nor hash order is the write order.
    for (int i = kTags - 1; i >= 0; --i) {
      // 101 is prime and does not divide 7919, so the 60 values of i give 60 different names.
      // Writing starts with i = 59, 58, 57, which become t96, t55 and t14.
      writer.put("t" + std::to_string(i * 7919 % 101), std::int32_t{i});
    }
    ASSERT_TRUE(writer.save().ok());
  }
  reopen();
  {
    SaveResult<SaveReader> reader = SaveReader::open(store(), "playerData.txt");
    ASSERT_TRUE(reader.ok());
    const auto& items = reader.value().tags().items();
    ASSERT_EQ(items.size(), static_cast<std::size_t>(kTags));
    for (int k = 0; k < kTags; ++k) {
      // Turns the position back into the i that was written there: position 0 holds i = 59, and
      // position 59 holds i = 0.
      const int i = kTags - 1 - k;
      EXPECT_EQ(items[k].first, "t" + std::to_string(i * 7919 % 101));
      EXPECT_TRUE(same(items[k].second, SaveValue{std::int32_t{i}}));
    }
  }
  // A second save that sets only two tags leaves only those two, whatever
  // buffer the store hands the writer.
  {
    SaveWriter writer(store(), "playerData.txt");
    writer.put("money", std::int32_t{120});
    writer.put("tempRmoney", 0.3f);
    ASSERT_TRUE(writer.save().ok());
  }
  reopen();
  SaveResult<SaveReader> reader = SaveReader::open(store(), "playerData.txt");
  ASSERT_TRUE(reader.ok());
  ASSERT_EQ(reader.value().tags().items().size(), 2u);
  EXPECT_EQ(reader.value().read<std::int32_t>("money").valueOr(0), 120);
  EXPECT_TRUE(same(reader.value().read<float>("tempRmoney").valueOr(0), 0.3f));
  // The first save wrote t0 for i = 0, so its absence here comes from the second save replacing
  // the file instead of merging into it.
  EXPECT_FALSE(reader.value().tagExists("t0"));
}

TEST_P(SaveStoreTest, AWriterSavesUnderItsNameWhateverItsLength) {
  // The writer holds short names in place and longer ones on the heap: names
  // on both sides of that line, up to the longest a store takes, each get
  // their own file with their own value.
  std::vector<std::string> names;
  for (const std::size_t n : {1u, 14u, 21u, 47u, 48u, 49u, 100u, 128u}) {
    std::string name = "f" + std::to_string(n) + "_";
    // resize() cuts as well as pads: for n = 1 the text "f1_" becomes "f", and for n = 14 "f14_"
    // gains ten x's. The lengths differ, so the names do too.
    name.resize(n, 'x');
    names.push_back(name);
  }
  // The files are all saved before the first is read back, and each holds its own index, so two
  // names that ended up in one file would show as a wrong number. The fallback -1 below is no
  // index.
  for (std::size_t i = 0; i < names.size(); ++i) {
    SaveWriter writer(store(), names[i]);
    EXPECT_EQ(writer.name(), names[i]);
    writer.put("money", static_cast<std::int32_t>(i));
    ASSERT_TRUE(writer.save().ok()) << names[i];
  }
  reopen();
  for (std::size_t i = 0; i < names.size(); ++i) {
    SaveResult<SaveReader> reader = SaveReader::open(store(), names[i]);
    ASSERT_TRUE(reader.ok()) << names[i];
    EXPECT_EQ(reader.value().read<std::int32_t>("money").valueOr(-1), static_cast<int>(i));
  }
}

TEST_P(SaveStoreTest, AMissingTagAndATagOfAnotherTypeAreDifferentErrors) {
  {
    SaveWriter writer(store(), "hardmode.txt");
    writer.put("money", std::int32_t{50});
    const std::vector<std::int32_t> inv{6, 3};
    writer.putList<std::int32_t>("inv", inv);
    ASSERT_TRUE(writer.save().ok());
  }
  reopen();
  SaveResult<SaveReader> reader = SaveReader::open(store(), "hardmode.txt");
  ASSERT_TRUE(reader.ok());
  EXPECT_TRUE(reader.value().tagExists("inv"));
  EXPECT_FALSE(reader.value().tagExists("first-aid-kit"));

  const SaveResult<std::int32_t> missing = reader.value().read<std::int32_t>("first-aid-kit");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().code, SaveErrorCode::missingTag);
  // The error carries the tag and the name of the file, so a message can say where the value was
  // missing without the caller adding it.
  EXPECT_EQ(missing.error().tag, "first-aid-kit");
  EXPECT_EQ(missing.error().name, "hardmode.txt");

  // The tag exists and holds the int32 50. Reading it as a float must fail with its own code, or a
  // caller would fall back to a default as if the tag had never been saved.
  const SaveResult<float> wrong = reader.value().read<float>("money");
  ASSERT_FALSE(wrong.ok());
  EXPECT_EQ(wrong.error().code, SaveErrorCode::wrongType);
  EXPECT_EQ(wrong.error().tag, "money");
}

// ---- exists, delete, missing ----

TEST_P(SaveStoreTest, ExistsAndDeleteForEntriesAndFilesKeptApart) {
  // Nothing has been written yet, so this first part fixes the answers for a missing name: false
  // from the exists calls, notFound from the reads, and success from the deletes. A caller can
  // delete without asking first.
  EXPECT_FALSE(store().entryExists("same"));
  EXPECT_FALSE(store().fileExists("same"));
  EXPECT_EQ(store().readEntry("same", {}).error().code, SaveErrorCode::notFound);
  EXPECT_EQ(store().readFile("same").error().code, SaveErrorCode::notFound);
  EXPECT_EQ(SaveReader::open(store(), "same").error().code, SaveErrorCode::notFound);
  EXPECT_TRUE(store().deleteEntry("same").ok()) << "deleting nothing is fine";
  EXPECT_TRUE(store().deleteFile("same").ok());

  // An entry and a file of the same name are two things.
  ASSERT_TRUE(store().writeEntry("same", true, {}).ok());
  EXPECT_TRUE(store().entryExists("same"));
  EXPECT_FALSE(store().fileExists("same"));
  TagMap tags;
  tags.set("x", std::int32_t{1});
  ASSERT_TRUE(store().writeFile("same", std::move(tags)).ok());
  reopen();
  EXPECT_TRUE(store().fileExists("same"));

  // Deleting the entry must leave the file of the same name alone, which would fail if both were
  // kept under one key or path.
  ASSERT_TRUE(store().deleteEntry("same").ok());
  EXPECT_FALSE(store().entryExists("same"));
  EXPECT_TRUE(store().fileExists("same"));
  EXPECT_EQ(store().readEntry("same", {}).error().code, SaveErrorCode::notFound);
  ASSERT_TRUE(store().deleteFile("same").ok());
  // Made anew once more, so the deletion has to have reached the disk and not just the memory of
  // the running store.
  reopen();
  EXPECT_FALSE(store().fileExists("same"));
  EXPECT_EQ(store().readFile("same").error().code, SaveErrorCode::notFound);
}

// Keeping an entry aside moves it away: its name is free afterwards, so a second attempt finds
// nothing, and a new value can be written in its place. No password is passed, so this works on an
// entry the caller could not decrypt.
TEST_P(SaveStoreTest, AnEntryCanBeKeptAsideAndWrittenAfresh) {
  ASSERT_TRUE(store().writeEntry("fatessr", std::int32_t{3}, "gear-password").ok());
  const SaveResult<std::string> kept = store().keepEntryAside("fatessr");
  ASSERT_TRUE(kept.ok()) << kept.error().message();
  EXPECT_FALSE(kept.value().empty());
  EXPECT_FALSE(store().entryExists("fatessr"));
  EXPECT_EQ(store().keepEntryAside("fatessr").error().code, SaveErrorCode::notFound);
  ASSERT_TRUE(store().writeEntry("fatessr", std::int32_t{0}, "gear-password").ok());
  // The new value 0 is told apart from the kept 3 and from the fallback -1, which would mean a
  // failed read.
  EXPECT_EQ(readEntryAs<std::int32_t>(store(), "fatessr", "gear-password").valueOr(-1), 0);
  // Keeping it aside a second time never replaces the first one kept.
  const SaveResult<std::string> again = store().keepEntryAside("fatessr");
  ASSERT_TRUE(again.ok());
  EXPECT_NE(again.value(), kept.value());
}

TEST_P(SaveStoreTest, AFileCanBeKeptAside) {
  TagMap tags;
  tags.set("money", std::int32_t{1});
  ASSERT_TRUE(store().writeFile("playerDataSurvive.txt", std::move(tags)).ok());
  // As with entries, the file is moved and not copied, so it no longer exists under its own name.
  // copyFileAside is the call that leaves it there.
  const SaveResult<std::string> kept = store().keepFileAside("playerDataSurvive.txt");
  ASSERT_TRUE(kept.ok()) << kept.error().message();
  EXPECT_FALSE(store().fileExists("playerDataSurvive.txt"));
  EXPECT_EQ(store().keepFileAside("playerDataSurvive.txt").error().code, SaveErrorCode::notFound);
}

// A kept file is never replaced: names of the kept-aside form may be read,
// never written or removed.
TEST_P(SaveStoreTest, NamesOfKeptAsideFilesAreNeverWrittenOrRemoved) {
  const auto refused = [](const SaveError& e) { return e.code == SaveErrorCode::invalidName; };
  // Builds a new map for each call, since writeFile takes it over. The number tells the writes
  // apart: 1 is the original, 2 the refused attempt to replace the kept file.
  const auto oneTag = [](std::int32_t v) {
    TagMap tags;
    tags.set("money", v);
    return tags;
  };
  ASSERT_TRUE(store().writeFile("playerData.txt", oneTag(1)).ok());
  SaveResult<std::string> kept = store().keepFileAside("playerData.txt");
  ASSERT_TRUE(kept.ok()) << kept.error().message();
  // keepFileAside may answer with a whole path, while the store takes bare names and refuses
  // separators, so only the last part is used.
  const std::string keptName = std::filesystem::path(kept.value()).filename();
  EXPECT_TRUE(refused(store().writeFile(keptName, oneTag(2)).error())) << keptName;
  EXPECT_TRUE(refused(store().deleteFile(keptName).error())) << keptName;
  // An error code alone does not show that the kept file was left alone. It must still exist and
  // still hold 1: a 2 would mean the write went through before it was refused.
  ASSERT_TRUE(store().fileExists(keptName)) << keptName;
  const SaveResult<TagMap> keptTags = store().readFile(keptName);
  ASSERT_TRUE(keptTags.ok());
  // std::get_if gives null for a null pointer as well as for another type, so the one assertion
  // covers a missing tag and a tag of the wrong type.
  const auto* money = std::get_if<std::int32_t>(keptTags.value().find("money"));
  ASSERT_NE(money, nullptr);
  EXPECT_EQ(*money, 1);

  for (const char* name :
       {"playerData.txt.damaged-20260305-120000", "playerData.txt.damaged-20260305-120000-2",
        "run.txt.kept-20260305-120000", "achievementData.txt.kept", "achievementData.txt.kept-2",
        "ttime.damaged"}) {
    SCOPED_TRACE(name);
    // The names end in .damaged or .kept, either bare, with a number, or with a date and time that
    // a further number may follow. These forms are refused even when no such file exists, for
    // entries as well as files.
    EXPECT_TRUE(refused(store().writeFile(name, oneTag(3)).error()));
    EXPECT_TRUE(refused(store().writeEntry(name, std::int32_t{3}, {}).error()));
    EXPECT_TRUE(refused(store().deleteEntry(name).error()));
    EXPECT_FALSE(store().fileExists(name));
  }
  // Names that only look alike are ordinary names.
  for (const char* name :
       {"kept", "damaged", "notes.kept.txt", "x.keptsake", "x.damaged-a", "x.kept-"}) {
    // In these names the word has no dot before it, is not the last part, runs on into a longer
    // word, or is followed by a dash with a letter or nothing after it. Only digits after the dash
    // make a kept-aside name.
    EXPECT_TRUE(store().writeFile(name, oneTag(4)).ok()) << name;
  }
}

TEST_P(SaveStoreTest, ACopyKeptAsideLeavesTheFileInPlace) {
  TagMap tags;
  tags.set("all", std::int32_t{7});
  ASSERT_TRUE(store().writeFile("achievementData.txt", std::move(tags)).ok());
  // Two copies are made from the same unchanged file, so the second has to find a name of its own
  // instead of writing over the first.
  SaveResult<std::string> first = store().copyFileAside("achievementData.txt");
  ASSERT_TRUE(first.ok()) << first.error().message();
  SaveResult<std::string> second = store().copyFileAside("achievementData.txt");
  ASSERT_TRUE(second.ok()) << second.error().message();
  EXPECT_NE(first.value(), second.value());
  EXPECT_TRUE(store().fileExists("achievementData.txt"));
  for (const std::string& path : {first.value(), second.value()}) {
    // The name a copy gets must be one that isKeptAsideName recognises, because that form is what
    // protects it from later writes and deletes. It can still be read through the ordinary
    // readFile.
    const std::string name = std::filesystem::path(path).filename();
    EXPECT_TRUE(isKeptAsideName(name)) << name;
    const SaveResult<TagMap> copy = store().readFile(name);
    ASSERT_TRUE(copy.ok()) << copy.error().message();
    EXPECT_EQ(std::get<std::int32_t>(*copy.value().find("all")), 7);
  }
  // A missing source is an error here, unlike in deleteFile, because there would be no copy for
  // the caller to rely on.
  EXPECT_EQ(store().copyFileAside("nothing.txt").error().code, SaveErrorCode::notFound);
}

// ---- passwords ----

TEST_P(SaveStoreTest, APasswordMustMatchHowTheEntryWasWritten) {
  constexpr const char* kRight = "R1ght-Fatesand-Pass";
  constexpr const char* kOther = "0ther-Pass-9";
  const SaveValue balance = SavePairs<std::string, float>{{"qqweerrttyy", 7.5f}, {"money", 1234}};
  ASSERT_TRUE(store().writeEntry("ytyqwyeic", balance, kRight).ok());
  ASSERT_TRUE(store().writeEntry("plain", std::int32_t{1}, {}).ok());
  reopen();
  struct Case {
    const char* key;
    std::string password;
  };
  // In order: another password, none at all for an encrypted entry, the right one without its
  // first character, and a password for an entry written in plain form. The last matters because
  // returning the value would let a plain entry stand in for an encrypted one.
  const Case refused[] = {
      {"ytyqwyeic", kOther},
      {"ytyqwyeic", ""},
      {"ytyqwyeic", std::string(kRight).substr(1)},
      {"plain", kRight},
  };
  for (const Case& c : refused) {
    const SaveResult<SaveValue> r = store().readEntry(c.key, c.password);
    ASSERT_FALSE(r.ok()) << c.key << " / " << c.password;
    EXPECT_EQ(r.error().code, SaveErrorCode::decryptFailed) << c.key << " / " << c.password;
    // Messages may end up in logs, so neither the password an entry was written with nor the wrong
    // one just tried may appear in them.
    for (const char* secret : {kRight, kOther}) {
      EXPECT_EQ(r.error().message().find(secret), std::string::npos)
          << "a message shows a password";
    }
  }
  // A refused read changes nothing: the right password still works.
  EXPECT_TRUE(same(store().readEntry("ytyqwyeic", kRight).value(), balance));
  EXPECT_TRUE(store().readEntry("plain", {}).ok());
  // Rewritten in plain form, the entry reads without a password.
  ASSERT_TRUE(store().writeEntry("ytyqwyeic", balance, {}).ok());
  EXPECT_TRUE(store().readEntry("ytyqwyeic", {}).ok());
}

// ---- names ----

struct NameCase {
  const char* label;
  std::string name;
};

// Names that could lead out of the store's folder, hide a file or be cut short at a NUL. The last
// is 129 bytes, one more than the limit.
const NameCase kBadNames[] = {
    {"empty", ""},
    {"leading dot", ".hidden"},
    {"dot", "."},
    {"dot dot", ".."},
    {"parent path", "../outside"},
    {"dots inside", "a..b"},
    {"slash", "a/b"},
    {"absolute", "/etc/passwd"},
    {"backslash", "a\\b"},
    {"nul", std::string("a\0b", 3)},
    {"too long", std::string(129, 'x')},
};

TEST_P(SaveStoreTest, InvalidNamesAreRefusedByEveryOperation) {
  for (const NameCase& c : kBadNames) {
    SCOPED_TRACE(c.label);
    const auto refused = [](const SaveError& e) { return e.code == SaveErrorCode::invalidName; };
    EXPECT_TRUE(refused(store().writeEntry(c.name, std::int32_t{1}, {}).error()));
    // Repeated with a password, so that the encrypted write is shown to check the name too.
    EXPECT_TRUE(refused(store().writeEntry(c.name, std::int32_t{1}, "pw").error()));
    EXPECT_TRUE(refused(store().readEntry(c.name, {}).error()));
    EXPECT_TRUE(refused(store().deleteEntry(c.name).error()));
    EXPECT_TRUE(refused(store().keepEntryAside(c.name).error()));
    // The exists calls return a plain bool and have no way to report a bad name, so they answer
    // false.
    EXPECT_FALSE(store().entryExists(c.name));
    // Made inside the loop because the map is moved into writeFile; one shared map would be in a
    // moved-from state from the second name on.
    TagMap tags;
    tags.set("x", true);
    EXPECT_TRUE(refused(store().writeFile(c.name, std::move(tags)).error()));
    EXPECT_TRUE(refused(store().readFile(c.name).error()));
    EXPECT_TRUE(refused(store().deleteFile(c.name).error()));
    EXPECT_TRUE(refused(store().keepFileAside(c.name).error()));
    EXPECT_FALSE(store().fileExists(c.name));
  }
  // Nothing reached the disk anywhere in the store's folder ("../x" would
  // land in it, beside the two subfolders).
  std::size_t files = 0;
  for (const auto& item : std::filesystem::recursive_directory_iterator(folder_.path())) {
    // Only regular files count, since a store may create its own subfolders before anything is
    // written. For the memory store the folder is simply unused.
    files += item.is_regular_file() ? 1 : 0;
  }
  EXPECT_EQ(files, 0u);
}

TEST_P(SaveStoreTest, OrdinaryNamesAreAccepted) {
  for (const char* name : {"playerData.txt", "achievementData.txt", "ytyqwyeic", "a.b.c", "x-y_z",
                           "名前", "trailing.", "with space"}) {
    // Single dots, a dot at the end, spaces and characters of several bytes are all allowed. Each
    // name is used for an entry and for a file, so both kinds follow the same rule.
    EXPECT_TRUE(store().writeEntry(name, std::int32_t{1}, {}).ok()) << name;
    EXPECT_TRUE(store().entryExists(name)) << name;
    TagMap tags;
    tags.set("x", true);
    EXPECT_TRUE(store().writeFile(name, std::move(tags)).ok()) << name;
    EXPECT_TRUE(store().fileExists(name)) << name;
  }
  // 128 bytes is the longest name accepted; together with the 129 bytes refused above it fixes the
  // limit from both sides.
  EXPECT_TRUE(store().writeEntry(std::string(128, 'x'), std::int32_t{1}, {}).ok());
}

// Runs each test of the fixture once for each row of kBackends, so a further backend needs only a
// new row there.
INSTANTIATE_TEST_SUITE_P(Backends, SaveStoreTest, ::testing::ValuesIn(kBackends),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                           // The name becomes part of the test's name, as in
                           // Backends/SaveStoreTest.AFileCanBeKeptAside/File. GoogleTest accepts
                           // only letters, digits and underscores here and needs the names to
                           // differ, so a new backend must be named accordingly.
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace castaway
