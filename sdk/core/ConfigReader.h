#pragma once
// Reads one object of the services configuration field by field. Every field has a default that
// stays when the object or the field is absent; a field of the wrong type or outside its range,
// or one the reader never asks for (a misspelt name), is an error naming the field's path
// ("firebase.messaging.token"). Readers of nested objects report into their parent; the first
// error wins and later reads change nothing.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FieldCodec.h"

namespace sdk {

class ConfigReader {
 public:
  // `object` null: absent, every field keeps its default. `path` names it in errors.
  ConfigReader(const engine::Json* object, std::string path);

  void Bool(std::string_view key, bool& value);
  void Number(std::string_view key, double min, double max, double& value);
  void Whole(std::string_view key, std::int64_t min, std::int64_t max, std::int64_t& value);
  void Whole(std::string_view key, int min, int max, int& value);
  // A string of at most `maxLength` bytes.
  void Text(std::string_view key, std::size_t maxLength, std::string& value);
  // One of `names`, given as the name; `index` is its position in the list.
  void Choice(std::string_view key, const std::vector<std::string_view>& names, int& index);
  // A nested object: its fields are read through the returned reader (call its Finish).
  ConfigReader Object(std::string_view key);
  // An array of at most `maxCount` objects, each read by `each` (Finish is called for it).
  void Objects(std::string_view key, std::size_t maxCount,
               const std::function<void(ConfigReader&)>& each);
  // Call last: a field that was never asked for is an error.
  void Finish();

  // Records an error of the caller's own (a value that fits its type but not its use).
  void Fail(std::string_view key, std::string message);

  bool ok() const { return state_->message.empty(); }
  const std::string& field() const { return state_->field; }
  const std::string& message() const { return state_->message; }
  const std::string& path() const { return path_; }

 private:
  struct State {
    std::string field;
    std::string message;
  };
  ConfigReader(const engine::Json* object, std::string path, std::shared_ptr<State> state);
  // The field's value when present (and no error yet), remembering the key as known.
  const engine::Json* Find(std::string_view key);
  std::string PathOf(std::string_view key) const;

  const engine::Json* object_;
  std::string path_;
  std::shared_ptr<State> state_;
  std::set<std::string, std::less<>> asked_;
};

}  // namespace sdk
