/*
 * Works out how long a WAV clip plays by dividing the size of its data chunk by the byte rate from
 * its fmt chunk. Both public functions wrap their input, a string or a file, in a ReadAt callback
 * and pass it with the total size to WalkChunks. The walk ends at the data chunk, so fmt has to
 * come before it.
 */
#include "engine/audio/WavInfo.h"

#include <cstdint>
#include <fstream>
#include <functional>

namespace engine {

namespace {

// Little-endian: 44 AC 00 00 gives 44100. The casts to unsigned char keep bytes of 0x80 and above
// from sign-extending into the higher bits. The caller makes sure four bytes are there.
std::uint32_t U32(const std::string& b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

std::uint16_t U16(const std::string& b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                    static_cast<unsigned char>(b[at + 1]) << 8);
}

// Reads up to `n` bytes at `offset` (fewer at the end of the input).
using ReadAt = std::function<std::string(std::uint64_t offset, std::size_t n)>;

// Walks the chunk headers only, so a long music file costs a few small reads.
std::optional<double> WalkChunks(const ReadAt& read, std::uint64_t total, std::string& error) {
  std::string head = read(0, 12);
  if (head.size() < 12 || head.compare(0, 4, "RIFF") != 0 || head.compare(8, 4, "WAVE") != 0) {
    error = "not a RIFF/WAVE file";
    return std::nullopt;
  }
  std::uint32_t byteRate = 0;
  std::uint64_t at = 12;
  while (at + 8 <= total) {
    std::string chunk = read(at, 8);
    if (chunk.size() < 8) break;
    std::string id = chunk.substr(0, 4);
    std::uint64_t size = U32(chunk, 4);
    std::uint64_t body = at + 8;
    if (id == "fmt ") {
      std::string fmt = read(body, 16);
      if (size < 16 || fmt.size() < 16) {
        error = "fmt chunk is too short";
        return std::nullopt;
      }
      byteRate = U32(fmt, 8);
      // Sample rate times block size: 44100 × 4 gives 176400 bytes per second.
      if (byteRate == 0) byteRate = U32(fmt, 4) * U16(fmt, 12);  // some writers omit it
    } else if (id == "data") {
      if (byteRate == 0) {
        error = "no usable fmt chunk before the data (byte rate unknown)";
        return std::nullopt;
      }
      // Streaming writers leave the size open; take what the file holds.
      std::uint64_t available = total - body;
      // With 1044 bytes in all and the body at 44, an open size of 0xFFFFFFFF becomes 1000. The
      // subtraction cannot wrap, as the loop condition keeps body within total.
      if (size > available) size = available;
      return static_cast<double>(size) / byteRate;
    }
    // A size of 5 moves on by 6. The sum is 64-bit, so a huge 32-bit size runs past total and ends
    // the loop instead of wrapping round.
    at = body + size + (size & 1);  // chunks are padded to even sizes
  }
  error = "no data chunk";
  return std::nullopt;
}

}  // namespace

std::optional<double> ParseWavDuration(const std::string& bytes, std::string& error) {
  ReadAt read = [&](std::uint64_t offset, std::size_t n) {
    // substr throws when the offset lies past the end, which a wrong chunk size can cause.
    if (offset >= bytes.size()) return std::string();
    return bytes.substr(static_cast<std::size_t>(offset), n);
  };
  return WalkChunks(read, bytes.size(), error);
}

std::optional<double> ReadWavDuration(const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  std::uint64_t total = std::filesystem::file_size(file, ec);
  std::ifstream in(file, std::ios::binary);
  if (ec || !in) {
    error = "cannot be opened";
    return std::nullopt;
  }
  ReadAt read = [&](std::uint64_t offset, std::size_t n) {
    std::string out(n, '\0');
    // A short read leaves the stream in a failed state, and the next seek would fail without this.
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(out.data(), static_cast<std::streamsize>(n));
    out.resize(static_cast<std::size_t>(in.gcount()));
    return out;
  };
  return WalkChunks(read, total, error);
}

}  // namespace engine
