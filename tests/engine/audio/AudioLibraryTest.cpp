/*
 * Builds small WAV files as byte strings and checks the clip lengths that the parser and the
 * library get from them. The helpers nest: integers go into chunks, chunks into a RIFF wrapper,
 * and the result goes either straight to the parser or through a temporary folder to the library.
 * Length is the size of the data chunk divided by the byte rate, so the cases vary those two
 * fields and the chunks around them. Unusable input has to give an error text or a logged warning
 * and no clip.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/audio/AudioLibrary.h"
#include "engine/audio/WavInfo.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// WAV fields are little-endian, so the low byte goes first whatever the host's byte order.
void PutU32(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i)
    s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void PutU16(std::string& s, std::uint16_t v) {
  s.push_back(static_cast<char>(v & 0xff));
  s.push_back(static_cast<char>(v >> 8));
}
// The size field holds the length without padding, while an odd body gets one zero byte after it
// to keep chunks on even offsets: "abc" is stored with size 3 but takes 4 bytes. `id` must have at
// least four characters.
std::string Chunk(const char* id, const std::string& body) {
  std::string s(id, 4);
  PutU32(s, static_cast<std::uint32_t>(body.size()));
  s += body;
  if (body.size() & 1) s.push_back('\0');
  return s;
}
std::string Fmt(std::uint32_t rate, std::uint16_t channels, std::uint16_t bits,
                bool byteRate = true) {
  std::string f;
  PutU16(f, 1);
  PutU16(f, channels);
  PutU32(f, rate);
  // Bytes per second, as in 44100 * 2 * 16 / 8 = 176400; a zero makes the reader work it out from
  // the other fields.
  PutU32(f, byteRate ? rate * channels * bits / 8 : 0);
  PutU16(f, static_cast<std::uint16_t>(channels * bits / 8));
  PutU16(f, bits);
  return Chunk("fmt ", f);
}
std::string Riff(const std::string& chunks) {
  std::string s = "RIFF";
  // The RIFF size leaves out its own eight-byte header but counts the four bytes of "WAVE".
  PutU32(s, static_cast<std::uint32_t>(4 + chunks.size()));
  return s + "WAVE" + chunks;
}
// `seconds` of 16-bit mono at 8 kHz.
std::string Wav(double seconds) {
  return Riff(Fmt(8000, 1, 16) +
              Chunk("data", std::string(static_cast<std::size_t>(16000 * seconds), '\0')));
}

struct WavCase {
  const char* name;
  std::string bytes;
  double duration;    // when readable
  const char* error;  // fragment of the error otherwise
};

// In the open-size case 2000 bytes follow a size of 0xffffffff, and at 8000 bytes a second that is
// 0.25 s; its data chunk is added after Riff(), so the outer size does not count it either.
const WavCase kWavCases[] = {
    {"plain_half_second", Wav(0.5), 0.5, ""},
    {"stereo_44k", Riff(Fmt(44100, 2, 16) + Chunk("data", std::string(44100 * 4, '\0'))), 1.0, ""},
    {"odd_chunk_before_data_is_padded",
     Riff(Fmt(8000, 1, 8) + Chunk("LIST", "abc") + Chunk("data", std::string(4000, '\0'))), 0.5,
     ""},
    {"missing_byte_rate_is_derived",
     Riff(Fmt(8000, 1, 16, false) + Chunk("data", std::string(8000, '\0'))), 0.5, ""},
    {"open_data_size_takes_the_file",
     Riff(Fmt(8000, 1, 8)) + "data" + std::string("\xff\xff\xff\xff", 4) + std::string(2000, '\0'),
     0.25, ""},
    {"not_riff", "OggS and more bytes here", 0, "not a RIFF/WAVE file"},
    {"empty", "", 0, "not a RIFF/WAVE file"},
    {"short_fmt", Riff(Chunk("fmt ", "abcd") + Chunk("data", "xx")), 0, "fmt chunk is too short"},
    {"data_before_fmt", Riff(Chunk("data", "xxxx") + Fmt(8000, 1, 8)), 0, "byte rate unknown"},
    {"no_data", Riff(Fmt(8000, 1, 8)), 0, "no data chunk"},
};

class WavTest : public ::testing::TestWithParam<WavCase> {};

TEST_P(WavTest, ReadsLengthFromTheHeader) {
  std::string error;
  auto d = ParseWavDuration(GetParam().bytes, error);
  if (*GetParam().error == '\0') {
    ASSERT_TRUE(d) << error;
    EXPECT_NEAR(*d, GetParam().duration, 1e-9);
  } else {
    EXPECT_FALSE(d);
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
  }
}

INSTANTIATE_TEST_SUITE_P(Audio, WavTest, ::testing::ValuesIn(kWavCases),
                         [](const auto& info) { return std::string(info.param.name); });

class AudioFolderTest : public ::testing::Test {
 protected:
  // The process id and test name keep concurrent runs and tests out of each other's folder.
  fs::path dir =
      fs::temp_directory_path() / ("orchard_audio_" + std::to_string(::getpid()) + "_" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
  World world;
  AudioLibrary& library = world.GetOrEmplace<AudioLibrary>();

  void SetUp() override { fs::create_directories(dir / "ui"); }
  void TearDown() override { fs::remove_all(dir); }
  void Write(const fs::path& relative, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the library reads it.
    std::ofstream(dir / relative, std::ios::binary) << bytes;
  }
};

TEST_F(AudioFolderTest, RegistersWavFilesByResourceNameAndSkipsBadOnes) {
  Write("Fly.wav", Wav(0.5));
  Write("ui/Tap.WAV", Wav(0.25));
  // Passes the RIFF/WAVE check, but the four bytes after it are too short for a chunk header, so
  // no data chunk is found.
  Write("Broken.wav", "RIFF....WAVEjunk");
  Write("Music.ogg", "OggS");
  Write("README.txt", "notes");
  LogCapture log;

  EXPECT_EQ(library.LoadFolder(dir), 2);
  EXPECT_EQ(library.Names(), (std::vector<std::string>{"Audio/Fly", "Audio/ui/Tap"}));
  auto fly = library.Find("Audio/Fly");
  ASSERT_TRUE(fly);
  EXPECT_NEAR(fly->duration, 0.5, 1e-9);
  EXPECT_EQ(fs::path(fly->path), dir / "Fly.wav");
  EXPECT_TRUE(log.Contains(LogLevel::Warning, (dir / "Broken.wav").string() + ": no data chunk"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, (dir / "Music.ogg").string() + ": only WAV"));
  EXPECT_FALSE(log.Contains("README"));
}

TEST_F(AudioFolderTest, MissingFolderIsAWarningAndNoClips) {
  LogCapture log;
  EXPECT_EQ(library.LoadFolder(dir / "nope"), 0);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no audio folder at"));
  EXPECT_EQ(library.size(), 0u);
}

TEST_F(AudioFolderTest, ReadsLengthOfARealFile) {
  // The chunk before the data has an odd length, so its pad byte must be skipped too; 16000 bytes
  // at 8000 a second are 2 s.
  Write("Long.wav", Riff(Fmt(8000, 1, 8) + Chunk("LIST", std::string(5001, 'x')) +
                         Chunk("data", std::string(16000, '\0'))));
  std::string error;
  auto d = ReadWavDuration(dir / "Long.wav", error);
  ASSERT_TRUE(d) << error;
  EXPECT_NEAR(*d, 2.0, 1e-9);
  EXPECT_FALSE(ReadWavDuration(dir / "absent.wav", error));
  EXPECT_EQ(error, "cannot be opened");
}

TEST(AudioLibraryTest, RegisterRefusesClipsWithoutALength) {
  World world;
  auto& library = world.GetOrEmplace<AudioLibrary>();
  LogCapture log;
  EXPECT_FALSE(library.Register("Audio/Zero", 0));
  EXPECT_FALSE(library.Register("", 1));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "refused clip 'Audio/Zero'"));
  auto first = library.Register("Audio/Tone", 1);
  auto second = library.Register("Audio/Tone", 2);  // replaces
  EXPECT_EQ(library.Load("Audio/Tone"), second);
  EXPECT_NE(first, second);
}

}  // namespace
