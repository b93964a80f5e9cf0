#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "sound.h"

namespace castaway::sfxgen {

using Bytes = std::vector<unsigned char>;

// Encodes a sound as Ogg Vorbis at `quality` (0 smallest to 1 best). The
// encoder itself is deterministic, but the stream's serial number would be
// random; it is replaced by `serial` so that the same sound always gives
// the same bytes. On failure returns nothing and says why.
std::optional<Bytes> encodeOgg(const Sound& sound, double quality, std::uint32_t serial,
                               std::string& why);

// Decodes any file libsndfile reads into float samples.
std::optional<Sound> decodeFile(const std::string& path, std::string& why);

// Rewrites the serial number of every Ogg page and fixes each page's checksum.
// Returns false when the bytes are not a clean run of Ogg pages.
bool setOggSerial(std::span<unsigned char> bytes, std::uint32_t serial);

}  // namespace castaway::sfxgen
