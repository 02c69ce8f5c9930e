#pragma once
// The analytics part of the stand-in: events by name, with parameters, and the collection
// switch. It refuses what the real service refuses, with a warning: events before the app
// exists, events while collection is off, names and values outside the service's rules (a name
// of 1 to 40 letters, digits and underscores starting with a letter and without a reserved
// prefix; at most 25 parameters; text values up to 100 characters). Every call is recorded in
// the "analytics" journal with "sent" true or false. Any thread.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "sdk/core/Journal.h"

namespace sdk::firebase {

// The service's predefined screen-view event and its screen-name parameter.
inline constexpr std::string_view kEventScreenView = "screen_view";
inline constexpr std::string_view kParameterScreenName = "screen_name";

struct Parameter {
  std::string name;
  std::variant<std::int64_t, double, std::string> value;
};

class Analytics {
 public:
  static constexpr std::size_t kMaxNameLength = 40;
  static constexpr std::size_t kMaxParameters = 25;
  static constexpr std::size_t kMaxTextValue = 100;

  // `appReady`: the default app exists (set by the SDK once it has made it).
  Analytics(std::shared_ptr<Journal> journal, const std::atomic<bool>& appReady,
            bool collectionEnabled);

  void SetAnalyticsCollectionEnabled(bool enabled);
  bool collectionEnabled() const;
  void LogEvent(std::string_view name);
  void LogEvent(std::string_view name, const std::vector<Parameter>& parameters);

  // Why `name` breaks the service's naming rules, or "" when it does not.
  static std::string NameProblem(std::string_view name);

 private:
  // Why the event cannot be sent now, or "".
  std::string Refusal(std::string_view name, const std::vector<Parameter>& parameters) const;

  std::shared_ptr<Journal> journal_;
  const std::atomic<bool>& appReady_;
  std::atomic<bool> collection_;
  std::mutex order_;  // one event is checked and recorded at a time, so records keep call order
};

}  // namespace sdk::firebase
