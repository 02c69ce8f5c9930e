#pragma once
// A world with one screen-space canvas whose units are screen pixels (1080 x 1920 reference and
// screen), and helpers that place elements by their rectangle in canvas units.
#include <gtest/gtest.h>

#include <deque>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UIInput.h"

namespace uitest {

class UiFixture : public ::testing::Test {
 protected:
  engine::World world;
  engine::UIInput& input = world.GetOrEmplace<engine::UIInput>();
  engine::Canvas& canvas = MakeCanvas("Canvas", 0);

  engine::Canvas& MakeCanvas(const char* name, int sortingOrder) {
    auto& o = world.CreateObject(name);
    auto& c = o.AddComponent<engine::Canvas>();
    c.sortingOrder = sortingOrder;
    return c;
  }

  // An element anchored at its parent's bottom-left corner, covering `min` .. `min + size`.
  engine::SceneObject& Element(const char* name, glm::vec2 min, glm::vec2 size,
                               engine::SceneObject* parent = nullptr) {
    auto& o = world.CreateObject(name, &(parent ? *parent : canvas.gameObject()).transform());
    auto& rt = o.AddComponent<engine::RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = glm::vec2(0.0f);
    rt.anchoredPosition = min;
    rt.sizeDelta = size;
    return o;
  }

  engine::Button& ButtonAt(const char* name, glm::vec2 min, glm::vec2 size,
                           engine::SceneObject* parent = nullptr) {
    auto& o = Element(name, min, size, parent);
    o.AddComponent<engine::Image>();
    return o.AddComponent<engine::Button>();
  }

  // A counter of the button's clicks, valid while the fixture lives.
  const int& Clicks(engine::Button& b) {
    int& n = counters_.emplace_back(0);
    b.onClick.AddListener([&n] { ++n; });
    return n;
  }

  // A press and release at one point, routed by the next frame.
  void Tap(glm::vec2 p) {
    input.PointerDown(p);
    input.PointerUp(p);
    world.Step();
  }

 private:
  std::deque<int> counters_;
};

}  // namespace uitest
