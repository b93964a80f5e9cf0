#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The encryption of save entries: XChaCha20-Poly1305 (libsodium's
// crypto_aead_xchacha20poly1305_ietf) with a fresh random nonce per write and
// a key derived from the password. docs/save-format.md gives the derivation.
namespace castaway {

// Starts libsodium once per process; safe to call from any thread. False
// when the library cannot start, in which case nothing can be encrypted.
bool saveCryptoReady();

inline constexpr std::size_t kSaveKeyBytes = 32;
inline constexpr std::size_t kSaveNonceBytes = 24;
inline constexpr std::size_t kSaveTagBytes = 16;

// A key derived from one password. The passwords are settings of the app,
// not secrets a person chose, so a fast keyed derivation is enough:
// BLAKE2b-256 of the password, then libsodium's KDF with the fixed context
// "CstwSave" and subkey id 1.
using SaveKey = std::array<unsigned char, kSaveKeyBytes>;
SaveKey deriveSaveKey(std::string_view password);

// Keys by password, derived on first use so that a write does not derive
// again. Keys and passwords are wiped when the cache goes. One cache per
// store; not shared between threads.
class SaveKeyCache {
 public:
  SaveKeyCache() = default;
  ~SaveKeyCache();
  SaveKeyCache(const SaveKeyCache&) = delete;
  SaveKeyCache& operator=(const SaveKeyCache&) = delete;

  // The key of this password. Use the reference at once: past kMaxKeys
  // passwords the oldest key is dropped.
  const SaveKey& keyFor(std::string_view password);
  std::size_t size() const { return items_.size(); }
  static constexpr std::size_t kMaxKeys = 8;  // the game has two passwords

 private:
  struct Item {
    std::string password;
    SaveKey key{};
    ~Item();
  };
  std::vector<std::unique_ptr<Item>> items_;
};

// An encrypted text: the nonce and the ciphertext followed by its 16-byte
// tag, both as raw bytes.
struct SealedText {
  std::string nonce;
  std::string ciphertext;
};

// Encrypts `plain`, binding `associated` (which is not stored) to it.
SealedText sealSaveText(const SaveKey& key, std::string_view plain, std::string_view associated);

// The plain text, or nothing when the key, the associated data, the nonce or
// a single byte of the ciphertext differs from what was sealed.
std::optional<std::string> openSaveText(const SaveKey& key, std::string_view nonce,
                                        std::string_view ciphertext, std::string_view associated);

// The associated data of an encrypted entry: binds it to its key, so an
// entry copied under another key fails to decrypt.
std::string entryAssociatedData(std::string_view entryKey);

}  // namespace castaway
