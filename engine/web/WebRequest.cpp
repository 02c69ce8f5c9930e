/*
 * Reads a transfer's shared state for the main thread and flags it for the worker to drop when the
 * request is aborted, destroyed or assigned over.
 */
#include "engine/web/WebRequest.h"

namespace engine {
namespace {

const std::string& Empty() {
  static const std::string empty;
  return empty;
}

}  // namespace

WebRequest::WebRequest(std::shared_ptr<WebRequestState> state) : state_(std::move(state)) {}

WebRequest::~WebRequest() {
  Abort();
}

WebRequest& WebRequest::operator=(WebRequest&& other) noexcept {
  if (this != &other) {
    Abort();
    state_ = std::move(other.state_);
  }
  return *this;
}

// A default-made or moved-from request has no state: it is never done and Result gives InProgress.
bool WebRequest::IsDone() const {
  return state_ && state_->result != WebResult::InProgress;
}

WebResult WebRequest::Result() const {
  return state_ ? state_->result : WebResult::InProgress;
}

const std::string& WebRequest::Error() const {
  return state_ ? state_->error : Empty();
}

long WebRequest::ResponseCode() const {
  return state_ ? state_->responseCode : 0;
}

const std::string& WebRequest::Text() const {
  return state_ ? state_->text : Empty();
}

void WebRequest::Abort() {
  // A finished request keeps its result, so destroying it changes nothing.
  if (!state_ || state_->result != WebResult::InProgress) return;
  state_->abort = true;
  state_->result = WebResult::Aborted;
  state_->error = "Request aborted";
}

}  // namespace engine
