#pragma once
// What the MAX SDK reports with a failed load or display, and the reward of a rewarded view.
#include <string>

namespace sdk::applovin {

enum class ErrorCode {
  Unspecified = -1,
  NoFill = 204,
  AdLoadFailed = -5001,
  NoNetwork = -1009,
  FullscreenAdAlreadyShowing = -23,
  FullscreenAdNotReady = -24,
  SdkNotInitialized = -5603
};

inline const char* NameOf(ErrorCode code) {
  switch (code) {
    case ErrorCode::NoFill:
      return "NoFill";
    case ErrorCode::AdLoadFailed:
      return "AdLoadFailed";
    case ErrorCode::NoNetwork:
      return "NoNetwork";
    case ErrorCode::FullscreenAdAlreadyShowing:
      return "FullscreenAdAlreadyShowing";
    case ErrorCode::FullscreenAdNotReady:
      return "FullscreenAdNotReady";
    case ErrorCode::SdkNotInitialized:
      return "SdkNotInitialized";
    case ErrorCode::Unspecified:
      break;
  }
  return "Unspecified";
}

struct ErrorInfo {
  ErrorCode Code = ErrorCode::Unspecified;
  std::string Message;
};

struct Reward {
  std::string Label;
  int Amount = 0;
};

}  // namespace sdk::applovin
