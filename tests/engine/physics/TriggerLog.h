#pragma once
// Test helpers: a component that writes every trigger call it gets into a shared journal, and
// one that runs a given action from its trigger calls.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"

namespace physicstest {

using Journal = std::vector<std::string>;

struct TriggerLog : engine::Component {
  TriggerLog(Journal& j, std::string l) : journal(&j), label(std::move(l)) {}
  void OnTriggerEnter(engine::Collider& c) override { Write("Enter", c); }
  void OnTriggerStay(engine::Collider& c) override { Write("Stay", c); }
  void OnTriggerExit(engine::Collider& c) override { Write("Exit", c); }
  void Write(const char* what, engine::Collider& c) {
    journal->push_back(label + ":" + what + "(" + c.name() + ")");
  }
  Journal* journal;
  std::string label;
};

struct Reactor : engine::Component {
  using Action = std::function<void(Reactor&, engine::Collider&)>;
  void OnTriggerEnter(engine::Collider& c) override {
    if (onEnter) onEnter(*this, c);
  }
  void OnTriggerStay(engine::Collider& c) override {
    if (onStay) onStay(*this, c);
  }
  Action onEnter, onStay;
};

}  // namespace physicstest
