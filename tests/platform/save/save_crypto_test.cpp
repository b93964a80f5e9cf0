// The encryption of save entries, below the store.

#include "platform/save/save_crypto.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace castaway {
namespace {

// Eight threads make their first call to saveCryptoReady() at about the same time, so a start that
// does not tolerate concurrent callers can show up as a 0 in one slot.
TEST(SaveCrypto, StartsOnceFromManyThreads) {
  std::vector<std::thread> threads;
  // A vector of char gives each thread its own memory location to write; std::vector<bool> packs
  // its elements into shared words, and writing those from several threads would be a data race.
  std::vector<char> ready(8, 0);
  for (std::size_t i = 0; i < ready.size(); ++i) {
    threads.emplace_back([&ready, i] { ready[i] = saveCryptoReady() ? 1 : 0; });
  }
  for (std::thread& t : threads) t.join();
  for (const char r : ready) EXPECT_EQ(r, 1);
}

TEST(SaveCrypto, KeysDependOnThePasswordOnly) {
  EXPECT_EQ(deriveSaveKey("fatesand"), deriveSaveKey("fatesand"));
  EXPECT_NE(deriveSaveKey("fatesand"), deriveSaveKey("fatesanD"));
  EXPECT_NE(deriveSaveKey("gear"), deriveSaveKey("gear "));
}

TEST(SaveCrypto, TheCacheDerivesEachPasswordOnce) {
  SaveKeyCache cache;
  const SaveKey& first = cache.keyFor("fatesand-password");
  EXPECT_EQ(first, deriveSaveKey("fatesand-password"));
  const SaveKey& gear = cache.keyFor("gear-password");
  // The addresses are compared, not the keys, because a second derivation would give an equal key.
  // It also means that adding the gear key must not move the first one.
  EXPECT_EQ(&cache.keyFor("fatesand-password"), &first);
  EXPECT_EQ(&cache.keyFor("gear-password"), &gear);
  EXPECT_EQ(cache.size(), 2u);
  // Many passwords never grow the cache past its bound, and a dropped key is
  // derived again correctly.
  for (std::size_t i = 0; i < 3 * SaveKeyCache::kMaxKeys; ++i) {
    const std::string password = "password-" + std::to_string(i);
    EXPECT_EQ(cache.keyFor(password), deriveSaveKey(password));
  }
  EXPECT_EQ(cache.size(), SaveKeyCache::kMaxKeys);
  EXPECT_EQ(cache.keyFor("fatesand-password"), deriveSaveKey("fatesand-password"));
}

TEST(SaveCrypto, OpensOnlyWithTheSameKeyAndAssociatedData) {
  const SaveKey key = deriveSaveKey("fatesand");
  const std::string ad = entryAssociatedData("ytyqwyeic");
  const SealedText sealed = sealSaveText(key, "{\"value\":1}", ad);
  EXPECT_EQ(sealed.nonce.size(), kSaveNonceBytes);
  // The text {"value":1} is 11 bytes long, so the ciphertext is exactly as long as the text plus
  // the tag.
  EXPECT_EQ(sealed.ciphertext.size(), 11 + kSaveTagBytes);
  EXPECT_EQ(openSaveText(key, sealed.nonce, sealed.ciphertext, ad).value_or("?"), "{\"value\":1}");

  EXPECT_FALSE(openSaveText(deriveSaveKey("other"), sealed.nonce, sealed.ciphertext, ad));
  EXPECT_FALSE(openSaveText(key, sealed.nonce, sealed.ciphertext, entryAssociatedData("fatessr")));
  // The loop runs over the whole ciphertext, tag included, and flips the lowest bit of one byte at
  // a time.
  for (std::size_t i = 0; i < sealed.ciphertext.size(); ++i) {
    std::string changed = sealed.ciphertext;
    changed[i] = static_cast<char>(changed[i] ^ 0x01);
    EXPECT_FALSE(openSaveText(key, sealed.nonce, changed, ad)) << "byte " << i;
  }
  EXPECT_FALSE(openSaveText(key, sealed.nonce.substr(1), sealed.ciphertext, ad));
  EXPECT_FALSE(openSaveText(key, sealed.nonce, sealed.ciphertext.substr(0, 15), ad));
}

}  // namespace
}  // namespace castaway
