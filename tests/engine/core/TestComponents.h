#pragma once
// Small components that record what the world calls on them.
#include <string>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace enginetest {

using Journal = std::vector<std::string>;

class Recorder : public engine::Component {
 public:
  Recorder() = default;
  Recorder(Journal& j, std::string l) : journal(&j), label(std::move(l)) {}
  Journal* journal = nullptr;
  std::string label = "r";
  int value = 0;
  void Note(const std::string& what) {
    if (journal) journal->push_back(label + ":" + what);
  }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void Ping() { Note("Ping"); }
  void SetValue(int v) {
    value = v;
    Note("SetValue" + std::to_string(v));
  }
};

// A record a message carries to Counter::AddBonus.
struct Bonus {
  int amount = 0;
  std::string why;
};

// Counts calls and nothing else; registered so scenes and copies can create it.
class Counter : public engine::Component {
 public:
  int updates = 0;
  int pings = 0;
  int amount = 0;
  engine::Ref<engine::SceneObject> link;
  void Update() override { ++updates; }
  void Ping() { ++pings; }
  void Add(int n) { amount += n; }
  std::string bonusWhy;
  void AddBonus(const Bonus& bonus) {
    amount += bonus.amount;
    bonusWhy = bonus.why;
  }
};

}  // namespace enginetest
