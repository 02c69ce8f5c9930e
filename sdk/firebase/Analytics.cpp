/*
 * Decides whether an analytics event would be sent and records the call either way. LogEvent asks
 * Refusal for the first reason against the event, then writes the event with its parameters and
 * that verdict to the journal. The mutex spans both steps, so a change of the collection switch
 * falls wholly before or after an event.
 */
#include "sdk/firebase/Analytics.h"

#include <cctype>
#include <cmath>

#include "engine/core/Log.h"

namespace sdk::firebase {
namespace {

// Keeps the parameter's own type in the JSON, so an integer does not become a floating-point
// number. After the two tests a string is the one alternative left.
Record ValueOf(const Parameter& p) {
  if (const auto* i = std::get_if<std::int64_t>(&p.value)) return *i;
  if (const auto* d = std::get_if<double>(&p.value)) return *d;
  return std::get<std::string>(p.value);
}

}  // namespace

Analytics::Analytics(std::shared_ptr<Journal> journal, const std::atomic<bool>& appReady,
                     bool collectionEnabled)
    : journal_(std::move(journal)), appReady_(appReady), collection_(collectionEnabled) {}

void Analytics::SetAnalyticsCollectionEnabled(bool enabled) {
  std::lock_guard lock(order_);
  collection_ = enabled;
  journal_->Record({{"op", "setAnalyticsCollectionEnabled"}, {"enabled", enabled}});
}

bool Analytics::collectionEnabled() const {
  // Needs no lock because the flag is atomic, so a caller does not wait for an event being
  // recorded.
  return collection_;
}

std::string Analytics::NameProblem(std::string_view name) {
  if (name.empty()) return "the name is empty";
  if (name.size() > kMaxNameLength) {
    return "the name is longer than " + std::to_string(kMaxNameLength) + " characters";
  }
  // The cast matters: isalpha is undefined for negative values, which a plain char may hold for
  // bytes from 0x80 up.
  if (!std::isalpha(static_cast<unsigned char>(name[0]))) {
    return "the name does not start with a letter";
  }
  for (char c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') {
      return "the name has a character other than letters, digits and underscores";
    }
  }
  // The comparison is case-sensitive and includes the underscore: "ga_start" is refused, "gala"
  // and "GA_start" pass.
  for (std::string_view reserved : {"firebase_", "google_", "ga_"}) {
    if (name.starts_with(reserved)) {
      return "the prefix '" + std::string(reserved) + "' is reserved";
    }
  }
  return {};
}

std::string Analytics::Refusal(std::string_view name,
                               const std::vector<Parameter>& parameters) const {
  // The order of the checks picks the reason: an event with 26 parameters logged before the app
  // exists reports only the missing app.
  if (!appReady_) return "the default app does not exist yet";
  if (!collection_) return "analytics collection is off";
  if (std::string why = NameProblem(name); !why.empty()) return why;
  if (parameters.size() > kMaxParameters) {
    return "more than " + std::to_string(kMaxParameters) + " parameters";
  }
  for (const Parameter& p : parameters) {
    if (std::string why = NameProblem(p.name); !why.empty()) {
      return "parameter '" + p.name + "': " + why;
    }
    if (const auto* s = std::get_if<std::string>(&p.value); s && s->size() > kMaxTextValue) {
      return "parameter '" + p.name + "': the value is longer than " +
             std::to_string(kMaxTextValue) + " characters";
    }
    if (const auto* d = std::get_if<double>(&p.value); d && !std::isfinite(*d)) {
      return "parameter '" + p.name + "': the value is not a finite number";
    }
  }
  return {};
}

void Analytics::LogEvent(std::string_view name) {
  // Takes no lock here, since the other overload locks order_ and a std::mutex cannot be locked
  // twice by one thread.
  LogEvent(name, {});
}

void Analytics::LogEvent(std::string_view name, const std::vector<Parameter>& parameters) {
  std::lock_guard lock(order_);
  const std::string refusal = Refusal(name, parameters);
  Record entry{{"op", "logEvent"}, {"name", std::string(name)}};
  if (!parameters.empty()) {
    Record params = Record::object();
    for (const Parameter& p : parameters) {
      // A name given twice keeps its first place and its last value, though both count towards the
      // parameter limit.
      params[p.name] = ValueOf(p);
    }
    entry["params"] = std::move(params);
  }
  entry["sent"] = refusal.empty();
  if (!refusal.empty()) {
    entry["reason"] = refusal;
    engine::Log::Warning("Firebase: event '" + std::string(name) + "' not sent: " + refusal);
  }
  journal_->Record(std::move(entry));
}

}  // namespace sdk::firebase
