#pragma once
// The value of one paid AdMob impression as the network reports it: an amount in millionths of
// the currency unit, the currency's code and how precise the amount is.
#include <cstdint>
#include <string>

namespace sdk::admob {

enum class PrecisionType { Unknown = 0, Estimated = 1, PublisherProvided = 2, Precise = 3 };

struct AdValue {
  std::int64_t Value = 0;  // micros
  std::string CurrencyCode = "USD";
  PrecisionType Precision = PrecisionType::Unknown;
};

}  // namespace sdk::admob
