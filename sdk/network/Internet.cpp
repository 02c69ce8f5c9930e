/*
 * Answers web requests either through the engine's web client or with a simulated result after a
 * delay. Get() checks the address, records the request and then follows view_, which starts from
 * the settings and can be switched while running. Refused and simulated requests get a state built
 * here, so callers handle the same request type on every path.
 */
#include "sdk/network/Internet.h"

#include <chrono>
#include <memory>

#include "engine/web/WebClient.h"
#include "sdk/network/WebAddress.h"

namespace sdk::network {
namespace {

// Only Auto leaves the switch and looks at headless; the other modes map straight to their view.
InternetView Resolve(InternetMode mode, bool headless) {
  switch (mode) {
    case InternetMode::Host:
      return InternetView::Host;
    case InternetMode::Yes:
      return InternetView::Yes;
    case InternetMode::No:
      return InternetView::No;
    case InternetMode::Auto:
      break;
  }
  return headless ? InternetView::Yes : InternetView::Host;
}

const char* NameOf(InternetView view) {
  switch (view) {
    case InternetView::Host:
      return "host";
    case InternetView::Yes:
      return "yes";
    case InternetView::No:
      return "no";
  }
  return "host";
}

// A request that has already failed, for an address that is refused before any transfer.
engine::WebRequest Failed(std::string error) {
  auto state = std::make_shared<engine::WebRequestState>();
  state->result = engine::WebResult::ConnectionError;
  state->error = std::move(error);
  return engine::WebRequest(state);
}

}  // namespace

Internet::Internet(engine::World& world)
    : world_(world),
      services_(Services::Of(world)),
      settings_(services_.config().Read("connectivity", &ReadInternetSettings)),
      journal_(services_.SharedJournal("network")),
      view_(Resolve(settings_.mode, services_.headless())) {}

void Internet::SetView(InternetView view) {
  view_ = view;
  journal_->Record({{"op", "view"}, {"internet", NameOf(view)}});
}

engine::WebRequest Internet::Get(const std::string& url) {
  std::string why;
  if (!IsWebAddress(url, why)) {
    journal_->Record({{"op", "get"}, {"url", url}, {"refused", why}});
    return Failed("Refused: " + why);
  }
  journal_->Record({{"op", "get"}, {"url", url}, {"via", NameOf(view_)}});
  // The view is read once per request, so a later SetView() does not affect requests already under
  // way.
  if (view_ != InternetView::Host) return Simulated(url, view_ == InternetView::Yes);
  auto* client = world_.Get<engine::WebClient>();
  // Made on the first request that goes to the host, and only if the world has no client yet.
  if (!client) client = &world_.Emplace<engine::WebClient>(world_.mainThread());
  // Fractions of a second count: 2.5 becomes 2500 milliseconds.
  const auto timeout =
      std::chrono::milliseconds(static_cast<long long>(settings_.timeoutSeconds * 1000));
  return client->Get(url, timeout);
}

engine::WebRequest Internet::Simulated(const std::string& url, bool connected) {
  auto state = std::make_shared<engine::WebRequestState>();
  // The task holds the state weakly, so it does not keep a dropped request alive until the delay
  // ends.
  std::weak_ptr<engine::WebRequestState> weak = state;
  const std::string host = HostOf(url);
  services_.After(settings_.simulatedLatencySeconds, [weak, connected, host] {
    auto s = weak.lock();
    if (!s || s->result != engine::WebResult::InProgress) return;  // dropped or aborted
    if (connected) {
      // The result is written after the other field in both branches, since leaving InProgress is
      // what marks the request as finished.
      s->responseCode = 204;
      s->result = engine::WebResult::Success;
    } else {
      s->error = "Could not resolve host: " + host + " (the network has no internet access)";
      s->result = engine::WebResult::ConnectionError;
    }
  });
  return engine::WebRequest(state);
}

}  // namespace sdk::network
