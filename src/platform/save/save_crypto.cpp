/*
 * Turns passwords into keys with libsodium and uses the keys to encrypt and authenticate text. A
 * password becomes a key in deriveSaveKey, called directly or through SaveKeyCache, which keeps
 * the results. sealSaveText returns a nonce and a ciphertext, and openSaveText needs both back,
 * with the same key and associated data, to give the text.
 */
#include "platform/save/save_crypto.h"

#include <sodium.h>

#include <cstdint>

namespace castaway {

namespace {

// The header states the sizes as plain numbers. The cipher takes key and nonce as bare pointers
// without a length, so a size that differs from libsodium's must stop the build.
static_assert(kSaveKeyBytes == crypto_aead_xchacha20poly1305_ietf_KEYBYTES);
static_assert(kSaveNonceBytes == crypto_aead_xchacha20poly1305_ietf_NPUBBYTES);
static_assert(kSaveTagBytes == crypto_aead_xchacha20poly1305_ietf_ABYTES);
static_assert(kSaveKeyBytes == crypto_kdf_KEYBYTES);
static_assert(kSaveKeyBytes >= crypto_kdf_BYTES_MIN && kSaveKeyBytes <= crypto_kdf_BYTES_MAX);

// The extra byte holds the literal's terminating zero. Another context or subkey id gives other
// keys, and entries already encrypted would no longer open.
constexpr char kKdfContext[crypto_kdf_CONTEXTBYTES + 1] = "CstwSave";
constexpr std::uint64_t kKdfSubkeyId = 1;

const unsigned char* bytes(std::string_view s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

}  // namespace

bool saveCryptoReady() {
  // A function-local static is initialised once even when threads race here.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

SaveKey deriveSaveKey(std::string_view password) {
  saveCryptoReady();
  unsigned char master[crypto_kdf_KEYBYTES];
  // The null key makes this an unkeyed hash: a password of any length becomes a master key of the
  // size the next step takes.
  crypto_generichash(master, sizeof master, bytes(password), password.size(), nullptr, 0);
  SaveKey key{};
  crypto_kdf_derive_from_key(key.data(), key.size(), kKdfSubkeyId, kKdfContext, master);
  sodium_memzero(master, sizeof master);
  return key;
}

SaveKeyCache::Item::~Item() {
  sodium_memzero(key.data(), key.size());
  if (!password.empty()) sodium_memzero(password.data(), password.size());
}

SaveKeyCache::~SaveKeyCache() = default;

const SaveKey& SaveKeyCache::keyFor(std::string_view password) {
  for (const auto& item : items_) {
    if (item->password == password) return item->key;
  }
  // The oldest insertion goes, not the least recently used: a ninth password drops the first one
  // added, and Item's destructor wipes it. Items sit behind pointers, so growing the vector does
  // not move the remaining keys.
  if (items_.size() >= kMaxKeys) items_.erase(items_.begin());
  auto item = std::make_unique<Item>();
  item->password.assign(password);
  item->key = deriveSaveKey(password);
  items_.push_back(std::move(item));
  return items_.back()->key;
}

SealedText sealSaveText(const SaveKey& key, std::string_view plain, std::string_view associated) {
  saveCryptoReady();
  SealedText out;
  out.nonce.resize(kSaveNonceBytes);
  // The nonce comes from the system's secure generator, not the game's
  // seeded source: a repeated nonce under one key would break the cipher.
  randombytes_buf(out.nonce.data(), out.nonce.size());
  // The tag follows the text, so 100 plain bytes need 116.
  out.ciphertext.resize(plain.size() + kSaveTagBytes);
  unsigned long long length = 0;
  crypto_aead_xchacha20poly1305_ietf_encrypt(
      reinterpret_cast<unsigned char*>(out.ciphertext.data()), &length, bytes(plain), plain.size(),
      bytes(associated), associated.size(), nullptr, bytes(out.nonce), key.data());
  out.ciphertext.resize(static_cast<std::size_t>(length));
  return out;
}

std::optional<std::string> openSaveText(const SaveKey& key, std::string_view nonce,
                                        std::string_view ciphertext, std::string_view associated) {
  if (!saveCryptoReady()) return std::nullopt;
  // This must come before the subtraction below, which would wrap to a huge size for a text
  // shorter than its tag. Exactly 16 bytes is a sealed empty text.
  if (nonce.size() != kSaveNonceBytes || ciphertext.size() < kSaveTagBytes) return std::nullopt;
  std::string plain(ciphertext.size() - kSaveTagBytes, '\0');
  unsigned long long length = 0;
  if (crypto_aead_xchacha20poly1305_ietf_decrypt(
          reinterpret_cast<unsigned char*>(plain.data()), &length, nullptr, bytes(ciphertext),
          ciphertext.size(), bytes(associated), associated.size(), bytes(nonce), key.data()) != 0) {
    // A wrong key and altered data give the same result here; the caller cannot tell them apart.
    return std::nullopt;
  }
  plain.resize(static_cast<std::size_t>(length));
  return plain;
}

std::string entryAssociatedData(std::string_view entryKey) {
  // The key "run" gives "castaway-save:1:entry:run". Changing this text makes existing encrypted
  // entries fail to open.
  return "castaway-save:1:entry:" + std::string(entryKey);
}

}  // namespace castaway
