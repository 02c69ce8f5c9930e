#pragma once
// One web GET request as the main thread sees it. The transfer runs on the web worker; its
// outcome (done flag, error text, status code, body) is filled in on the main thread when the
// world drains the main-thread queue. Destroying the request aborts the transfer.
#include <atomic>
#include <memory>
#include <string>

namespace engine {

enum class WebResult {
  InProgress,
  Success,
  ConnectionError,  // no connection, time-out, certificate, too large a response
  ProtocolError,    // the server answered with an error status (400 and above)
  Aborted,
};

// Shared between the request (main thread) and its transfer (worker).
struct WebRequestState {
  std::atomic<bool> abort{false};
  // Written on the main thread only.
  WebResult result = WebResult::InProgress;
  std::string error;
  long responseCode = 0;
  std::string text;
};

class WebRequest {
 public:
  WebRequest() = default;
  explicit WebRequest(std::shared_ptr<WebRequestState> state);
  ~WebRequest();
  WebRequest(WebRequest&&) noexcept = default;
  WebRequest& operator=(WebRequest&& other) noexcept;
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  bool IsDone() const;
  WebResult Result() const;
  // Empty on success; otherwise what went wrong ("HTTP/1.1 404 Not Found", a time-out, ...).
  const std::string& Error() const;
  // The last HTTP status received; 0 when no response came.
  long ResponseCode() const;
  const std::string& Text() const;

  // Stops the transfer; the request reads as done with result Aborted.
  void Abort();

 private:
  std::shared_ptr<WebRequestState> state_;
};

}  // namespace engine
