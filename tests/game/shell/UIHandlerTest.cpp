// The menu registry: a menu counts by its own active flag, other open pieces of UI by their
// count, and the count is not clamped.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "game/shell/UIHandler.h"

namespace {

// Builds a small canvas with two menus, registers them with a handler, reports extra pieces as
// opened and closed, and asks whether any UI is open. A row of this table holds the flags, the
// number of calls and the expected answer. The menus and the extra count are separate reasons:
// either one is enough for the answer to be yes.
struct OpenCase {
  const char* name;
  bool firstActive, secondActive, parentActive;
  int extraOpened, extraClosed;
  bool open;
  friend void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }
};

class MenusOpen : public ::testing::TestWithParam<OpenCase> {};

TEST_P(MenusOpen, CountsOwnActiveFlagsAndExtraPieces) {
  const OpenCase& k = GetParam();
  engine::World world;
  engine::SceneObject& parent = world.CreateObject("Canvas");
  engine::SceneObject& first = world.CreateObject("Settings", &parent.transform());
  engine::SceneObject& second = world.CreateObject("Shop", &parent.transform());
  first.SetActive(k.firstActive);
  second.SetActive(k.secondActive);
  // Set last, so the children already have their own flags. Switching off the parent hides them on
  // screen but leaves those flags as they were, and the flags are what the handler reads.
  parent.SetActive(k.parentActive);
  auto& handler = world.CreateObject("UI").AddComponent<UIHandler>();
  handler._uIObjects = {&first, &second};
  for (int i = 0; i < k.extraOpened; ++i)
    handler.ExtraUI(true);
  // The closes follow the opens. Without opens they take the count to -2, which must read as
  // nothing open and must not cancel out a menu that is open.
  for (int i = 0; i < k.extraClosed; ++i)
    handler.ExtraUI(false);
  EXPECT_EQ(handler.IsUIActive(), k.open);
  // The shared pointer is set as soon as the component has been added, without waiting for a
  // frame.
  EXPECT_EQ(UIHandler::Instance, &handler);
}

INSTANTIATE_TEST_SUITE_P(
    Shell, MenusOpen,
    ::testing::Values(OpenCase{"NothingOpen", false, false, true, 0, 0, false},
                      OpenCase{"SecondMenuOpen", false, true, true, 0, 0, true},
                      OpenCase{"OwnFlagCountsUnderAnInactiveParent", true, false, false, 0, 0,
                               true},
                      OpenCase{"APopUpOpen", false, false, true, 1, 0, true},
                      OpenCase{"APopUpOpenedAndClosed", false, false, true, 1, 1, false},
                      OpenCase{"MoreClosesThanOpensStayClosed", false, false, true, 0, 2, false},
                      OpenCase{"ExtraClosesHideAnOpenMenuNot", true, false, true, 0, 2, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A new object is active by default, so the menu counts as open at first. The handler's list is
// left unchanged after that, so it has to cope with an entry whose object is gone.
TEST(MenusOpen, ADestroyedMenuCountsAsClosed) {
  engine::World world;
  engine::SceneObject& menu = world.CreateObject("Settings");
  auto& handler = world.CreateObject("UI").AddComponent<UIHandler>();
  handler._uIObjects = {&menu};
  EXPECT_TRUE(handler.IsUIActive());
  world.Destroy(&menu);
  // Gives the world a frame to carry out the destruction before the handler is asked again.
  world.Step();
  EXPECT_FALSE(handler.IsUIActive());
}

}  // namespace
