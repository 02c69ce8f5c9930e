/*
 * Parses the text after a store command word, runs the command on a Prefs object and builds the
 * JSON answer. The helpers consume a shrinking string_view from the left: the key first, then for
 * a set the type and the value. Each command finishes its parsing before it touches the store, so
 * a rejected line changes nothing. Failures pass through Fail, which fills the error text and
 * yields a null JSON. Successful commands end in PrefsEntryJson, which reads the key back from the
 * store.
 */
#include "engine/store/PrefsCommands.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>

namespace engine {
namespace {

using nlohmann::json;

// Newlines are not separators here, so one inside the text stays part of a word or value.
bool IsSpace(char c) {
  return c == ' ' || c == '\t';
}

std::string_view SkipSpaces(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) {
    text.remove_prefix(1);
  }
  return text;
}

// Splits off the first word; `text` keeps what follows it, unskipped.
std::string_view TakeWord(std::string_view& text) {
  // Since the remainder keeps its leading separator, ParseValue can drop exactly one space before
  // a string value.
  text = SkipSpaces(text);
  std::size_t end = 0;
  while (end < text.size() && !IsSpace(text[end])) {
    ++end;
  }
  std::string_view word = text.substr(0, end);
  text.remove_prefix(end);
  return word;
}

// A bare word or a JSON string literal; nullopt (with `error`) when neither.
std::optional<std::string> TakeKey(std::string_view& text, std::string& error) {
  text = SkipSpaces(text);
  if (text.empty()) {
    error = "missing KEY";
    return std::nullopt;
  }
  if (text.front() != '"') return std::string(TakeWord(text));
  std::size_t end = 1;
  while (end < text.size() && text[end] != '"') {
    // A backslash skips the character after it, so an escaped quote does not end the key: in
    // "a\"b" the index goes 1, 2, 4, 5 and stops at the last quote. A backslash at the very end
    // jumps past the size, which the check below catches.
    end += text[end] == '\\' ? 2 : 1;
  }
  if (end >= text.size()) {
    error = "the quoted KEY has no closing quote";
    return std::nullopt;
  }
  // With exceptions turned off, a bad escape gives a discarded value instead of a throw, and a
  // discarded value is not a string.
  json parsed = json::parse(text.substr(0, end + 1), nullptr, false);
  if (!parsed.is_string()) {
    error = "the quoted KEY is not a valid JSON string";
    return std::nullopt;
  }
  text.remove_prefix(end + 1);
  // The closing quote must end the word, so "a"b is refused rather than read as key a followed by
  // b.
  if (!text.empty() && !IsSpace(text.front())) {
    error = "unexpected text right after the quoted KEY";
    return std::nullopt;
  }
  return parsed.get<std::string>();
}

// A float as its shortest decimal, so 0.1f prints as 0.1 rather than 0.10000000149011612.
json FloatJson(float value) {
  // JSON has no infinity or NaN, so these become null.
  if (!std::isfinite(value)) return nullptr;
  char text[32];
  auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  double shortest = 0;
  // Reading the short text back as a double is what matters: casting 0.1f directly would keep the
  // float's rounding error and print all its digits.
  std::from_chars(text, end, shortest);
  return shortest;
}

// Bytes that are not UTF-8 become replacement characters.
std::string Utf8(std::string_view text) {
  // Dumping replaces the bad bytes and adds quotes and escapes; parsing the result removes the
  // quotes and escapes again.
  std::string quoted = json(std::string(text)).dump(-1, ' ', false, json::error_handler_t::replace);
  return json::parse(quoted).get<std::string>();
}

json Fail(std::string& error, std::string_view command, const std::string& what) {
  // The message can quote raw bytes from the command line, so it is cleaned as a whole.
  error = Utf8(std::string(command) + ": " + what);
  return nullptr;
}

bool NothingAfter(std::string_view rest) {
  return SkipSpaces(rest).empty();
}

std::optional<PrefsValue> ParseValue(std::string_view type, std::string_view rest,
                                     std::string& error) {
  if (type == "string") {
    // One separating space; everything after it is the value, spaces included.
    if (!rest.empty() && IsSpace(rest.front())) rest.remove_prefix(1);
    // Two spaces before the text leave one in the value, and nothing after the type gives an empty
    // string.
    return PrefsValue(std::string(rest));
  }
  std::string_view word = TakeWord(rest);
  if (word.empty() || !NothingAfter(rest)) {
    error = "expected exactly one " + std::string(type) + " VALUE";
    return std::nullopt;
  }
  const char* first = word.data();
  const char* last = word.data() + word.size();
  if (type == "int") {
    int value = 0;
    auto [end, ec] = std::from_chars(first, last, value);
    // Requiring the end to match refuses 12abc, which from_chars would accept as 12. A number
    // beyond int sets ec, and a leading plus sign is refused because from_chars does not take one.
    if (ec == std::errc() && end == last) return PrefsValue(value);
    error =
        "'" + std::string(word) + "' is not an int (a whole number from -2147483648 to 2147483647)";
    return std::nullopt;
  }
  if (type == "float") {
    float value = 0;
    auto [end, ec] = std::from_chars(first, last, value);
    // from_chars also reads inf and nan, so finiteness needs its own check.
    if (ec == std::errc() && end == last && std::isfinite(value)) return PrefsValue(value);
    error = "'" + std::string(word) + "' is not a finite float";
    return std::nullopt;
  }
  error = "TYPE must be int, float or string, not '" + std::string(type) + "'";
  return std::nullopt;
}

}  // namespace

json PrefsEntryJson(const Prefs& prefs, std::string_view key) {
  json line = json::object();
  line["key"] = Utf8(key);
  // The lookup uses the key's original bytes; the cleaned copy above is for display, so two
  // different keys can show the same text.
  std::optional<PrefsValue> value = prefs.Find(key);
  if (!value) {
    line["type"] = nullptr;
    line["value"] = nullptr;
    return line;
  }
  line["type"] = TypeName(TypeOf(*value));
  std::visit(
      [&line](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, float>) {
          line["value"] = FloatJson(v);
        } else if constexpr (std::is_same_v<T, std::string>) {
          line["value"] = Utf8(v);
        } else {
          line["value"] = v;
        }
      },
      *value);
  return line;
}

json PrefsGetCommand(const Prefs& prefs, std::string_view rest, std::string& error) {
  auto key = TakeKey(rest, error);
  if (!key) return Fail(error, "prefs", error + " (usage: prefs KEY)");
  if (!NothingAfter(rest)) {
    return Fail(error, "prefs", "unexpected text after KEY (usage: prefs KEY)");
  }
  return PrefsEntryJson(prefs, *key);
}

json PrefsSetCommand(Prefs& prefs, std::string_view rest, std::string& error) {
  constexpr const char* kUsage = " (usage: prefs-set KEY int|float|string VALUE)";
  auto key = TakeKey(rest, error);
  // Here error already holds TakeKey's reason, and the argument is built as a new string before
  // Fail overwrites it.
  if (!key) return Fail(error, "prefs-set", error + kUsage);
  std::string_view type = TakeWord(rest);
  if (type.empty()) return Fail(error, "prefs-set", std::string("missing TYPE") + kUsage);
  auto value = ParseValue(type, rest, error);
  if (!value) return Fail(error, "prefs-set", error + kUsage);
  std::visit(
      [&](auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, int>) {
          prefs.SetInt(*key, v);
        } else if constexpr (std::is_same_v<T, float>) {
          prefs.SetFloat(*key, v);
        } else {
          prefs.SetString(*key, v);
        }
      },
      *value);
  return PrefsEntryJson(prefs, *key);
}

json PrefsDeleteCommand(Prefs& prefs, std::string_view rest, std::string& error) {
  constexpr const char* kUsage = " (usage: prefs-delete KEY)";
  auto key = TakeKey(rest, error);
  if (!key) return Fail(error, "prefs-delete", error + kUsage);
  if (!NothingAfter(rest)) {
    return Fail(error, "prefs-delete", std::string("unexpected text after KEY") + kUsage);
  }
  // With the key gone, the answer below carries null for both type and value.
  prefs.DeleteKey(*key);
  return PrefsEntryJson(prefs, *key);
}

}  // namespace engine
