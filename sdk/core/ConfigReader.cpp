/*
 * Looks up each requested field in one JSON object, checks its type and limits, and writes the
 * caller's variable only when the value passes. Nested and list readers share one error state, so
 * a failure at any depth turns later lookups in the whole tree into misses. Each reader keeps its
 * own set of requested keys, which Finish compares with the keys present, so it has to run after
 * the last read. The JSON is held by raw pointer and must outlive the readers.
 */
#include "sdk/core/ConfigReader.h"

#include <cmath>

namespace sdk {
namespace {

// A value as the error shows it: its JSON text, cut short.
std::string Shown(const engine::Json& value) {
  std::string text = value.dump();
  constexpr std::size_t kMax = 40;
  if (text.size() > kMax) text = text.substr(0, kMax) + "...";
  return text;
}

std::string Range(double min, double max) {
  auto number = [](double v) {
    engine::Json j = v;
    return j.dump();
  };
  return number(min) + " to " + number(max);
}

}  // namespace

ConfigReader::ConfigReader(const engine::Json* object, std::string path)
    : ConfigReader(object, std::move(path), std::make_shared<State>()) {}

ConfigReader::ConfigReader(const engine::Json* object, std::string path,
                           std::shared_ptr<State> state)
    : object_(object), path_(std::move(path)), state_(std::move(state)) {
  // An earlier error is kept; the object stays set then, but Find and Finish test ok() before
  // using it.
  if (object_ && !object_->is_object() && ok()) {
    state_->field = path_;
    state_->message = "expected an object, got " + Shown(*object_);
    object_ = nullptr;
  }
}

std::string ConfigReader::PathOf(std::string_view key) const {
  return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
}

void ConfigReader::Fail(std::string_view key, std::string message) {
  // An empty message means no error, so callers must pass a non-empty one for the failure to
  // count.
  if (!ok()) return;
  state_->field = PathOf(key);
  state_->message = std::move(message);
}

const engine::Json* ConfigReader::Find(std::string_view key) {
  // Remembered before any early return, so an absent field still appears among the known names
  // Finish lists.
  asked_.emplace(key);
  if (!ok() || !object_) return nullptr;
  auto it = object_->find(std::string(key));
  return it == object_->end() ? nullptr : &*it;
}

void ConfigReader::Bool(std::string_view key, bool& value) {
  const engine::Json* j = Find(key);
  if (!j) return;
  if (!j->is_boolean()) return Fail(key, "expected true or false, got " + Shown(*j));
  value = j->get<bool>();
}

void ConfigReader::Number(std::string_view key, double min, double max, double& value) {
  const engine::Json* j = Find(key);
  if (!j) return;
  const std::string expected = "expected a number from " + Range(min, max);
  if (!j->is_number()) return Fail(key, expected + ", got " + Shown(*j));
  const double v = j->get<double>();
  // Both ends are allowed: with 0 to 3600, 3600 passes and 3600.5 fails, leaving the caller's
  // value as it was.
  if (!std::isfinite(v) || v < min || v > max) return Fail(key, expected + ", got " + Shown(*j));
  value = v;
}

void ConfigReader::Whole(std::string_view key, std::int64_t min, std::int64_t max,
                         std::int64_t& value) {
  const engine::Json* j = Find(key);
  if (!j) return;
  const std::string expected =
      "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max);
  // Compared as unsigned, because 18446744073709551615 would turn into -1 if read as signed. A
  // negative max is tested apart, since its cast would give a huge limit.
  if (j->is_number_unsigned()) {
    const auto u = j->get<std::uint64_t>();
    if (max < 0 || u > static_cast<std::uint64_t>(max)) {
      return Fail(key, expected + ", got " + Shown(*j));
    }
    if (static_cast<std::int64_t>(u) < min) return Fail(key, expected + ", got " + Shown(*j));
    value = static_cast<std::int64_t>(u);
    return;
  }
  // A number written as 2.0 is stored as floating point, so it is refused here.
  if (!j->is_number_integer()) return Fail(key, expected + ", got " + Shown(*j));
  const auto v = j->get<std::int64_t>();
  if (v < min || v > max) return Fail(key, expected + ", got " + Shown(*j));
  value = v;
}

void ConfigReader::Whole(std::string_view key, int min, int max, int& value) {
  // Starts from the current value, so an absent or rejected field writes the same number back.
  std::int64_t wide = value;
  Whole(key, std::int64_t{min}, std::int64_t{max}, wide);
  value = static_cast<int>(wide);  // within [min, max], so within int
}

void ConfigReader::Text(std::string_view key, std::size_t maxLength, std::string& value) {
  const engine::Json* j = Find(key);
  if (!j) return;
  if (!j->is_string()) return Fail(key, "expected a string, got " + Shown(*j));
  const auto& s = j->get_ref<const std::string&>();
  if (s.size() > maxLength) {
    return Fail(key, "expected at most " + std::to_string(maxLength) + " characters, got " +
                         std::to_string(s.size()));
  }
  value = s;
}

void ConfigReader::Choice(std::string_view key, const std::vector<std::string_view>& names,
                          int& index) {
  const engine::Json* j = Find(key);
  if (!j) return;
  std::string list;
  for (std::string_view n : names) {
    list += (list.empty() ? "" : ", ") + std::string(n);
  }
  if (j->is_string()) {
    const auto& s = j->get_ref<const std::string&>();
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names[i] == s) {
        index = static_cast<int>(i);
        return;
      }
    }
  }
  // Reached for a non-string as well as an unlisted name; index keeps its value.
  Fail(key, "expected one of " + list + ", got " + Shown(*j));
}

ConfigReader ConfigReader::Object(std::string_view key) {
  // A missing object gives a null pointer, so the nested reads keep their defaults and its Finish
  // does nothing.
  const engine::Json* j = Find(key);
  return ConfigReader(j, PathOf(key), state_);
}

void ConfigReader::Objects(std::string_view key, std::size_t maxCount,
                           const std::function<void(ConfigReader&)>& each) {
  const engine::Json* j = Find(key);
  if (!j) return;
  if (!j->is_array()) return Fail(key, "expected a list of objects, got " + Shown(*j));
  if (j->size() > maxCount) {
    return Fail(key, "expected at most " + std::to_string(maxCount) + " entries, got " +
                         std::to_string(j->size()));
  }
  // Stops after the first bad entry; the third one's path ends in [2].
  for (std::size_t i = 0; i < j->size() && ok(); ++i) {
    ConfigReader entry(&(*j)[i], PathOf(key) + "[" + std::to_string(i) + "]", state_);
    each(entry);
    entry.Finish();
  }
}

void ConfigReader::Finish() {
  if (!ok() || !object_) return;
  for (const auto& [key, value] : object_->items()) {
    // With completes and seconds asked for, a field named second fails with "unknown field (known
    // here: completes, seconds)".
    if (asked_.count(key)) continue;
    std::string known;
    for (const auto& k : asked_) {
      known += (known.empty() ? "" : ", ") + k;
    }
    Fail(key, "unknown field (known here: " + (known.empty() ? std::string("none") : known) + ")");
    return;
  }
}

}  // namespace sdk
