// The library's static callback tables go unused here (and would warn).
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/audio/clip_reader.h"

namespace castaway::audio {

namespace {

// Plain stdio under the library, which closes the file in ov_clear.
std::size_t readFile(void* into, std::size_t size, std::size_t count, void* file) {
  return std::fread(into, size, count, static_cast<FILE*>(file));
}
int seekFile(void* file, ogg_int64_t offset, int whence) {
  return std::fseek(static_cast<FILE*>(file), static_cast<long>(offset), whence);
}
int closeFile(void* file) {
  return std::fclose(static_cast<FILE*>(file));
}
long tellFile(void* file) {
  return std::ftell(static_cast<FILE*>(file));
}
constexpr ov_callbacks kStdioCallbacks{readFile, seekFile, closeFile, tellFile};

std::string vorbisError(int code) {
  switch (code) {
    case OV_EREAD:
      return "cannot be read";
    case OV_ENOTVORBIS:
      return "is not an Ogg Vorbis file";
    case OV_EVERSION:
      return "has an unknown Vorbis version";
    case OV_EBADHEADER:
      return "has a broken Vorbis header";
    case OV_EFAULT:
      return "trips an internal decoder fault";
    case OV_HOLE:
      return "has a gap in its data";
    case OV_EBADLINK:
      return "has a broken stream link";
    default:
      return "cannot be decoded (Vorbis error " + std::to_string(code) + ")";
  }
}

// Reads Ogg Vorbis through libvorbisfile, as floats rounded to 16 bits in
// the same way as the libsndfile reader, so both give the same samples.
class VorbisfileReader final : public ClipReader {
 public:
  // Takes over an opened file; `total` frames, or 0 when unknown.
  VorbisfileReader(OggVorbis_File* file, int rate, int channels, std::int64_t total)
      : ClipReader(rate, channels, total), file_(file) {}
  ~VorbisfileReader() override {
    ov_clear(file_);
    delete file_;
  }
  VorbisfileReader(const VorbisfileReader&) = delete;
  VorbisfileReader& operator=(const VorbisfileReader&) = delete;

  std::size_t read(std::int16_t* out, std::size_t frames) override {
    if (failed()) return 0;
    const auto width = static_cast<std::size_t>(channels());
    std::size_t done = 0;
    while (done < frames) {
      float** pcm = nullptr;
      const int want = static_cast<int>(std::min<std::size_t>(frames - done, 4096));
      const long got = ov_read_float(file_, &pcm, want, &section_);
      if (got == OV_HOLE) continue;  // a damaged page is skipped, as players do
      if (got < 0) {
        fail(vorbisError(static_cast<int>(got)));
        break;
      }
      if (got == 0) break;
      // A chained file whose later link changes its layout is cut there.
      const vorbis_info* info = ov_info(file_, -1);
      if (info == nullptr || info->channels != channels()) {
        fail("changes its channels midway");
        break;
      }
      interleave(pcm, static_cast<std::size_t>(got), out + done * width);
      done += static_cast<std::size_t>(got);
    }
    return done;
  }

  bool rewind() override { return !failed() && ov_pcm_seek(file_, 0) == 0; }

 private:
  void interleave(float** pcm, std::size_t frames, std::int16_t* out) {
    const auto width = static_cast<std::size_t>(channels());
    block_.resize(frames * width);
    for (std::size_t c = 0; c < width; ++c) {
      for (std::size_t i = 0; i < frames; ++i) block_[i * width + c] = pcm[c][i];
    }
    floatsToSamples(block_.data(), out, block_.size());
  }

  OggVorbis_File* file_;
  int section_ = 0;
  std::vector<float> block_;
};

}  // namespace

std::unique_ptr<ClipReader> openVorbisfileReader(const std::string& path, std::string& why) {
  FILE* handle = std::fopen(path.c_str(), "rb");
  if (handle == nullptr) {
    why = std::string("cannot be opened: ") + std::strerror(errno);
    return nullptr;
  }
  auto* file = new OggVorbis_File{};
  // On success the library owns the handle and closes it in ov_clear.
  if (const int code = ov_open_callbacks(handle, file, nullptr, 0, kStdioCallbacks); code != 0) {
    std::fclose(handle);
    delete file;
    why = vorbisError(code);
    return nullptr;
  }
  const vorbis_info* info = ov_info(file, -1);
  why = info == nullptr ? "has no Vorbis stream" : unplayableLayout(info->channels, info->rate);
  if (!why.empty()) {
    ov_clear(file);
    delete file;
    return nullptr;
  }
  const ogg_int64_t total = ov_pcm_total(file, -1);
  return std::make_unique<VorbisfileReader>(file, static_cast<int>(info->rate), info->channels,
                                            total > 0 ? total : 0);
}

}  // namespace castaway::audio
