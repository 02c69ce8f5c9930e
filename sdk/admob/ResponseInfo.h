#pragma once
// What the AdMob network says about how a loaded ad was served: the mediation adapter that
// loaded it (its ad source name) and the response's id.
#include <optional>
#include <string>

namespace sdk::admob {

struct AdapterResponseInfo {
  std::string AdSourceName;  // the network that served the ad ("AdMob Network", ...)
  std::string AdSourceId;
};

class ResponseInfo {
 public:
  ResponseInfo() = default;
  ResponseInfo(std::string responseId, std::optional<AdapterResponseInfo> loaded)
      : responseId_(std::move(responseId)), loaded_(std::move(loaded)) {}

  const std::string& GetResponseId() const { return responseId_; }
  // The adapter that loaded the ad; none when the network did not say.
  const std::optional<AdapterResponseInfo>& GetLoadedAdapterResponseInfo() const { return loaded_; }

 private:
  std::string responseId_;
  std::optional<AdapterResponseInfo> loaded_;
};

}  // namespace sdk::admob
