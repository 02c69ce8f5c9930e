// JSON text to a scene document. The document is built through the parser's event interface so
// that nesting is bounded while parsing, duplicate keys are refused instead of silently dropping
// one value, and every failure (a number beyond any number type included) becomes a SceneError
// with the JSON path; the parser's exceptions never leave this file.
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/SceneLimits.h"
#include "engine/scene/SceneLoader.h"

namespace engine {
namespace {

std::pair<int, int> LineColumn(std::string_view text, std::size_t byte) {
  int line = 1, col = 1;
  for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
  return {line, col};
}

// The parser's id for a number beyond every number type (1e400).
constexpr int kNumberOverflow = 406;

// Builds the document from parser events and remembers where the first failure was.
class DocumentBuilder {
 public:
  using number_integer_t = Json::number_integer_t;
  using number_unsigned_t = Json::number_unsigned_t;
  using number_float_t = Json::number_float_t;
  using string_t = Json::string_t;
  using binary_t = Json::binary_t;

  explicit DocumentBuilder(Json& root) : root_(root) {}

  bool null() { return Add(nullptr); }
  bool boolean(bool b) { return Add(b); }
  bool number_integer(number_integer_t v) { return Add(v); }
  bool number_unsigned(number_unsigned_t v) { return Add(v); }
  bool number_float(number_float_t v, const string_t&) { return Add(v); }
  bool string(string_t& s) { return Add(std::move(s)); }
  bool binary(binary_t& b) { return Add(Json::binary(std::move(b))); }
  bool start_object(std::size_t) { return Open(Json::object()); }
  bool start_array(std::size_t) { return Open(Json::array()); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }

  bool key(string_t& k) {
    Level& level = open_.back();
    level.key = std::move(k);
    if (level.value->contains(level.key)) return Fail("duplicate key '" + level.key + "'");
    return true;
  }

  bool parse_error(std::size_t byte, const std::string& token, const Json::exception& e) {
    byte_ = byte;
    if (e.id == kNumberOverflow) {  // the parser stands just after the number
      byte_ = byte >= token.size() ? byte - token.size() + 1 : 0;
      return Fail("number out of range: " + token);
    }
    const std::string what = e.what();
    const std::size_t pos = what.find("syntax error");
    message_ = "invalid JSON: " + (pos == std::string::npos ? what : what.substr(pos));
    return false;
  }

  // The failure as a scene error, once parsing has stopped.
  SceneError ErrorIn(std::string_view text, const std::string& file) const {
    SceneError error{file, path_, 0, 0, message_};
    if (byte_) {
      auto [line, col] = LineColumn(text, *byte_ > 0 ? *byte_ - 1 : 0);
      error.line = line;
      error.column = col;
    }
    return error;
  }

 private:
  struct Level {
    Json* value;      // an object or array still being filled
    std::string key;  // objects: the key whose value comes next
  };

  bool Fail(std::string message) {
    path_ = NextValuePath();
    message_ = std::move(message);
    return false;
  }

  // The path of the value the parser is at: for each open level, the key or index it is filling.
  std::string NextValuePath() const {
    std::string out;
    for (std::size_t i = 0; i < open_.size(); ++i) {
      const Level& level = open_[i];
      if (level.value->is_object()) {
        if (!out.empty()) out += '.';
        out += level.key;
      } else {
        const bool inner = i + 1 < open_.size();  // that element is already in the array
        out += "[" + std::to_string(level.value->size() - (inner ? 1 : 0)) + "]";
      }
    }
    return out;
  }

  bool Add(Json value) {
    Insert(std::move(value));
    return true;
  }

  Json* Insert(Json value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    Level& level = open_.back();
    if (level.value->is_object()) return &((*level.value)[level.key] = std::move(value));
    level.value->push_back(std::move(value));
    return &level.value->back();
  }
  bool Open(Json container) {
    if (static_cast<int>(open_.size()) >= scene_limits::kMaxJsonDepth) {
      return Fail("arrays and objects nest more than " +
                  std::to_string(scene_limits::kMaxJsonDepth) + " deep (the nesting limit)");
    }
    Json* added = Insert(std::move(container));
    open_.push_back({added, {}});
    return true;
  }

  bool Close() {
    open_.pop_back();
    return true;
  }

  Json& root_;
  std::vector<Level> open_;
  std::string path_;
  std::string message_;
  std::optional<std::size_t> byte_;
};

}  // namespace

bool SceneLoader::Parse(std::string_view text, const std::string& file, Json& doc,
                        SceneError& error) {
  Json root;
  DocumentBuilder builder(root);
  bool ok = false;
  try {
    ok = Json::sax_parse(text.begin(), text.end(), &builder);
  } catch (const std::exception& e) {
    error = SceneError{file, "", 0, 0, std::string("cannot parse: ") + e.what()};
    return false;
  }
  if (!ok) {
    error = builder.ErrorIn(text, file);
    return false;
  }
  doc = std::move(root);
  return true;
}

}  // namespace engine
