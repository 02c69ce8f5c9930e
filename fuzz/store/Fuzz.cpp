// Store contents and store commands from outside. The first byte picks the input kind:
//   's' + bytes: the bytes are prefs.sqlite3; opening must never crash, a damaged file is
//                moved aside unchanged, and the store is usable afterwards;
//   'c' + text:  one automation command line (prefs / prefs-set / prefs-delete and its rest);
//                the answer or the error must print as JSON.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/store/Prefs.h"
#include "engine/store/PrefsCommands.h"

namespace {

namespace fs = std::filesystem;

// One scratch folder per process, removed when the process ends.
struct ScratchFolder {
  fs::path path = fs::temp_directory_path() / ("orchard-fuzz-store-" + std::to_string(getpid()));
  ~ScratchFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

const fs::path& Folder() {
  static const ScratchFolder folder;
  return folder.path;
}

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void FuzzStoreFile(std::string_view bytes) {
  std::error_code ec;
  fs::remove_all(Folder(), ec);
  fs::create_directories(Folder(), ec);
  std::ofstream(Folder() / engine::Prefs::kFileName, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  {
    engine::Prefs prefs(engine::PrefsSettings{Folder()});
    if (prefs.File().empty()) std::abort();  // only a lock or I/O failure may keep it in memory
    prefs.SetInt("fuzz", 7);
  }
  engine::Prefs reopened(engine::PrefsSettings{Folder()});
  if (reopened.GetInt("fuzz") != 7) std::abort();
  for (const auto& entry : fs::directory_iterator(Folder())) {
    std::string name = entry.path().filename().string();
    bool moved =
        name.find("corrupt") != std::string::npos && name.find("-wal") == std::string::npos;
    if (moved && ReadBytes(entry.path()) != bytes) std::abort();  // moved aside unchanged
  }
}

void FuzzCommand(std::string_view line) {
  engine::Prefs prefs(engine::PrefsSettings{.inMemory = true});
  prefs.SetString("s", "x");
  std::size_t space = line.find(' ');
  std::string_view name = line.substr(0, space);
  std::string_view rest =
      space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
  std::string error;
  nlohmann::json out;
  if (name == "prefs") {
    out = engine::PrefsGetCommand(prefs, rest, error);
  } else if (name == "prefs-set") {
    out = engine::PrefsSetCommand(prefs, rest, error);
  } else {
    out = engine::PrefsDeleteCommand(prefs, rest, error);
  }
  if (out.is_null() == error.empty()) std::abort();  // exactly one of answer and error
  (void)out.dump();
  (void)nlohmann::json(error).dump();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  engine::Log::SetEcho(false);
  std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] == 's') FuzzStoreFile(input);
  if (data[0] == 'c') FuzzCommand(input);
  return 0;
}
