#pragma once
// What every loaded AdMob ad of the stand-in (interstitial, rewarded, rewarded interstitial,
// app-open, banner) tells about itself: its ad unit and the network's response information.
#include <string>

#include "sdk/admob/ResponseInfo.h"

namespace sdk::admob {

class AdmobAd {
 public:
  virtual ~AdmobAd() = default;
  virtual std::string GetAdUnitID() const = 0;
  // Null when the ad carries no response information.
  virtual const ResponseInfo* GetResponseInfo() const = 0;
};

}  // namespace sdk::admob
