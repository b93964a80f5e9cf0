/*
 * Encodes a sound to Ogg Vorbis bytes in memory and decodes audio files back into float samples,
 * both through libsndfile. When encoding, the library writes through a set of callbacks into a
 * growing buffer, the encoder is closed, and then every page in that buffer gets the caller's
 * serial and a new checksum. Samples are kept one signal per channel but libsndfile takes and
 * gives them interleaved, so both directions convert. Failures come back as an empty optional with
 * the reason in `why`.
 */
#include "ogg_file.h"

#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace castaway::sfxgen {

namespace {

// A growable file in memory for libsndfile's virtual I/O.
struct MemoryFile {
  Bytes data;
  // The read and write position shared by all the callbacks; a seek may leave it beyond the end of
  // `data`.
  sf_count_t at = 0;
};

sf_count_t memLength(void* user) {
  return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->data.size());
}

sf_count_t memSeek(sf_count_t offset, int whence, void* user) {
  auto* file = static_cast<MemoryFile*>(user);
  sf_count_t base = 0;
  if (whence == SEEK_CUR) base = file->at;
  if (whence == SEEK_END) base = static_cast<sf_count_t>(file->data.size());
  // SEEK_SET keeps the base of 0, and a target before the start is clamped to 0.
  file->at = std::max<sf_count_t>(0, base + offset);
  return file->at;
}

sf_count_t memRead(void* out, sf_count_t count, void* user) {
  auto* file = static_cast<MemoryFile*>(user);
  const auto size = static_cast<sf_count_t>(file->data.size());
  // Reads stop at the end of the data: with 10 bytes held and the position at 8, a request for 5
  // gives 2. A position beyond the end gives 0.
  const sf_count_t n = std::clamp<sf_count_t>(size - file->at, 0, count);
  if (n > 0) std::memcpy(out, file->data.data() + file->at, static_cast<std::size_t>(n));
  file->at += n;
  return n;
}

sf_count_t memWrite(const void* in, sf_count_t count, void* user) {
  auto* file = static_cast<MemoryFile*>(user);
  const auto end = static_cast<std::size_t>(file->at + count);
  // Grows only when the write ends past the current data, so writing after a seek back overwrites
  // in place. Any gap left by a seek past the end is filled with zeros.
  if (file->data.size() < end) file->data.resize(end);
  std::memcpy(file->data.data() + file->at, in, static_cast<std::size_t>(count));
  file->at += count;
  return count;
}

sf_count_t memTell(void* user) {
  return static_cast<MemoryFile*>(user)->at;
}

struct SndfileCloser {
  void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndfilePtr = std::unique_ptr<SNDFILE, SndfileCloser>;

// The Ogg page checksum: CRC-32 with polynomial 0x04c11db7, not reflected.
std::uint32_t oggCrc(std::span<const unsigned char> bytes) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      // Unreflected CRC takes the highest bit first, so the byte index starts in the top eight
      // bits.
      std::uint32_t r = i << 24;
      for (int bit = 0; bit < 8; ++bit) r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
      t[i] = r;
    }
    return t;
  }();
  std::uint32_t crc = 0;
  for (const unsigned char byte : bytes) crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xffu];
  return crc;
}

void putLe32(unsigned char* at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

}  // namespace

// Walks the pages by their own lengths, so each must start exactly where the last one ended. Empty
// input returns true. Pages ahead of a bad one have already been rewritten when it returns false.
bool setOggSerial(std::span<unsigned char> bytes, std::uint32_t serial) {
  constexpr std::size_t kHeader = 27;
  std::size_t at = 0;
  while (at < bytes.size()) {
    // `at` never passes the size, so this subtraction cannot wrap round.
    if (bytes.size() - at < kHeader || std::memcmp(bytes.data() + at, "OggS", 4) != 0) return false;
    const std::size_t segments = bytes[at + 26];
    if (bytes.size() - at < kHeader + segments) return false;
    std::size_t body = 0;
    // The segment table holds one length byte per segment, and their sum is the body size: 255,
    // 255 and 90 make 600 bytes.
    for (std::size_t s = 0; s < segments; ++s) body += bytes[at + kHeader + s];
    const std::size_t pageLength = kHeader + segments + body;
    if (bytes.size() - at < pageLength) return false;
    unsigned char* page = bytes.data() + at;
    putLe32(page + 14, serial);
    // The checksum covers the whole page with its own field set to zero, so the field is cleared
    // after the serial is written and before the sum is taken.
    putLe32(page + 22, 0);
    putLe32(page + 22, oggCrc({page, pageLength}));
    at += pageLength;
  }
  return true;
}

std::optional<Bytes> encodeOgg(const Sound& sound, double quality, std::uint32_t serial,
                               std::string& why) {
  if (sound.frames() == 0 || sound.channelCount() < 1 || sound.channelCount() > 2) {
    why = "nothing to encode";
    return std::nullopt;
  }
  MemoryFile file;
  // The callbacks are matched by position: length, seek, read, write, tell.
  SF_VIRTUAL_IO io{memLength, memSeek, memRead, memWrite, memTell};
  SF_INFO info{};
  info.samplerate = kRate;
  info.channels = sound.channelCount();
  info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
  {
    // The inner scope closes the encoder before the serials are rewritten, since sf_close still
    // writes the last pages into `file`. For the same reason `file` is declared outside and
    // outlives the handle.
    SndfilePtr out(sf_open_virtual(&io, SFM_WRITE, &info, &file));
    if (!out) {
      why = sf_strerror(nullptr);
      return std::nullopt;
    }
    // libsndfile's compression level runs the other way from Vorbis quality.
    double level = 1.0 - std::clamp(quality, 0.0, 1.0);
    sf_command(out.get(), SFC_SET_COMPRESSION_LEVEL, &level, sizeof level);
    const std::size_t frames = sound.frames();
    const auto channels = static_cast<std::size_t>(sound.channelCount());
    std::vector<float> interleaved(frames * channels);
    for (std::size_t i = 0; i < frames; ++i) {
      for (std::size_t c = 0; c < channels; ++c)
        interleaved[i * channels + c] = sound.channels[c][i];
    }
    // Fed in small blocks: the encoder shifts its whole pending input after
    // every block it codes, so one huge write would cost quadratic time.
    constexpr std::size_t kBlock = 4096;
    // The last block may be short: 10000 frames go in as 4096, 4096 and 1808.
    for (std::size_t done = 0; done < frames; done += kBlock) {
      const auto want = static_cast<sf_count_t>(std::min(kBlock, frames - done));
      if (sf_writef_float(out.get(), interleaved.data() + done * channels, want) != want) {
        why = sf_strerror(out.get());
        return std::nullopt;
      }
    }
  }
  if (!setOggSerial(file.data, serial)) {
    why = "the encoder wrote something that is not Ogg";
    return std::nullopt;
  }
  return std::move(file.data);
}

std::optional<Sound> decodeFile(const std::string& path, std::string& why) {
  SF_INFO info{};
  SndfilePtr in(sf_open(path.c_str(), SFM_READ, &info));
  if (!in) {
    why = sf_strerror(nullptr);
    return std::nullopt;
  }
  if (info.channels < 1 || info.frames < 0) {
    why = "no channels";
    return std::nullopt;
  }
  const auto channels = static_cast<std::size_t>(info.channels);
  std::vector<float> interleaved(static_cast<std::size_t>(info.frames) * channels);
  const sf_count_t got = sf_readf_float(in.get(), interleaved.data(), info.frames);
  Sound sound;
  // Sized by the frames actually read, which can be fewer than the header announced.
  sound.channels.assign(channels, Signal(static_cast<std::size_t>(got)));
  for (std::size_t i = 0; i < static_cast<std::size_t>(got); ++i) {
    for (std::size_t c = 0; c < channels; ++c) sound.channels[c][i] = interleaved[i * channels + c];
  }
  return sound;
}

}  // namespace castaway::sfxgen
