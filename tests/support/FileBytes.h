#pragma once
// A file's bytes, read or written whole, for tests that plant or compare files byte for byte.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace engine::testing {

inline std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace engine::testing
