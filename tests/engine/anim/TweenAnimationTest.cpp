/*
 * Checks the component that describes a tween in fields, so that scenes can set up animations
 * without code. A test fills in the fields, starts the animation by autoPlay, by a direct call or
 * by id, then steps the world and reads the transform or alpha. Calls by id reach the components
 * with that id on the same object, and the tween is kept after it completes so that it can be
 * restarted. The scene tests load the same fields from JSON and start an animation from another
 * component's event.
 */
#include <gtest/gtest.h>

#include "engine/anim/Fadeable.h"
#include "engine/anim/TweenAnimation.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"

using namespace engine;

namespace {

// The smallest thing a Fade can act on: it stores the alpha as given, so tests read back exactly
// what the tween wrote.
struct Glass : Component, Fadeable {
  float a = 1;
  float alpha() const override { return a; }
  void SetAlpha(float v) override { a = v; }
};

class TweenAnimationTest : public ::testing::Test {
 protected:
  World world;
  SceneObject& stall = world.CreateObject("stall");

  // The fields are set right after the component is added and before the world steps, so Start
  // sees the final autoPlay. The default is false because most tests start the animation
  // themselves.
  TweenAnimation& Add(const std::string& id, TweenAnimationType type, glm::vec3 value,
                      bool autoPlay = false) {
    auto& a = stall.AddComponent<TweenAnimation>();
    a.id = id;
    a.animationType = type;
    a.endValue = value;
    a.duration = 0.5f;
    a.autoPlay = autoPlay;
    return a;
  }
};

TEST_F(TweenAnimationTest, RestartByIdPlaysOnlyTheAnimationsWithThatId) {
  auto& jiggle = Add("jiggle", TweenAnimationType::PunchScale, glm::vec3(0.4f));
  Add("jiggle", TweenAnimationType::PunchPosition, {0, 1, 0});
  Add("pop", TweenAnimationType::Scale, glm::vec3(3.0f));
  // Gives the components their first frame, in which autoPlay would have started them.
  world.Step();
  EXPECT_EQ(stall.transform().localScale(), glm::vec3(1.0f)) << "autoPlay off waits";

  jiggle.DORestartById("jiggle");
  world.StepSeconds(0.1);
  EXPECT_NE(stall.transform().localScale(), glm::vec3(1.0f)) << "the punch runs";
  EXPECT_NE(stall.transform().localPosition(), glm::vec3(0.0f)) << "so does its namesake";
  // The punch adds at most 0.4 to a scale of 1, so 1.5 leaves room for it, while the pop is on its
  // way to 3.
  EXPECT_LT(stall.transform().localScale().x, 1.5f) << "the pop did not play";
  world.StepSeconds(0.5);
  EXPECT_EQ(stall.transform().localScale(), glm::vec3(1.0f)) << "punches end where they began";
  EXPECT_EQ(stall.transform().localPosition(), glm::vec3(0.0f));

  jiggle.DOPlayById("pop");
  world.StepSeconds(0.5);
  EXPECT_EQ(stall.transform().localScale(), glm::vec3(3.0f));
}

TEST_F(TweenAnimationTest, AutoPlayStartsOnTheFirstFrameAndRestartReusesTheTween) {
  auto& pop = Add("pop", TweenAnimationType::Scale, glm::vec3(2.0f), true);
  pop.ease = Ease::Linear;
  world.StepSeconds(0.25);
  // Started in the first frame's Start, so it has run for 0.25 s less one frame.
  EXPECT_NEAR(stall.transform().localScale().x, 1.0f + (0.25f - 1 / 60.0f) / 0.5f, 1e-4f);
  world.StepSeconds(0.5);
  // A second handle to the tween, held across DORestart so that the two can be compared by
  // identity.
  Tween built = pop.tween();
  EXPECT_TRUE(built.IsComplete()) << "kept after completing";
  pop.DORestart();
  EXPECT_EQ(stall.transform().localScale(), glm::vec3(1.0f));
  EXPECT_EQ(pop.tween().Lock(), built.Lock()) << "the same tween, not a new one";
  world.StepSeconds(0.5);
  EXPECT_EQ(stall.transform().localScale(), glm::vec3(2.0f));
}

TEST_F(TweenAnimationTest, FadeForwardAndBackwards) {
  auto& glass = stall.AddComponent<Glass>();
  // Set before the first play, because the fade runs from the alpha it finds to endFloat.
  glass.a = 0;
  auto& fade = Add("fade", TweenAnimationType::Fade, {});
  // A fade takes its goal from endFloat; endValue is left at zero here and plays no part.
  fade.endFloat = 1;
  fade.ease = Ease::Linear;
  fade.DOPlayForward();
  world.StepSeconds(0.5);
  EXPECT_FLOAT_EQ(glass.a, 1.0f);
  // Runs the finished tween back towards its start, so half of the 0.5 s duration brings alpha
  // from 1 to 0.5.
  fade.DOPlayBackwards();
  world.StepSeconds(0.25);
  EXPECT_NEAR(glass.a, 0.5f, 1e-3f);
  world.StepSeconds(0.25);
  EXPECT_FLOAT_EQ(glass.a, 0.0f);
}

TEST_F(TweenAnimationTest, FadeWithoutAFadeableWarnsAndDoesNothing) {
  LogCapture log;
  auto& fade = Add("fade", TweenAnimationType::Fade, {});
  fade.DOPlay();
  world.StepSeconds(0.5);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no component there can fade"));
  // No tween was built, so the handle is inactive and the step above had nothing to run.
  EXPECT_FALSE(fade.tween().IsActive());
}

TEST_F(TweenAnimationTest, RemovingTheComponentStopsItsTween) {
  auto& grow = Add("appear", TweenAnimationType::Scale, glm::vec3(5.0f), true);
  world.StepSeconds(0.1);
  // Copied before the component is destroyed, since grow may not be used after that.
  Tween tween = grow.tween();
  world.Destroy(&grow);
  world.Step();
  // Reset once the component is gone, so a tween still running would pull the scale away from 1
  // again.
  stall.transform().SetLocalScale(glm::vec3(1.0f));
  world.StepSeconds(0.5);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_EQ(stall.transform().localScale(), glm::vec3(1.0f));
}

TEST_F(TweenAnimationTest, TargetsAnotherObject) {
  SceneObject& child = world.CreateObject("point", &stall.transform());
  child.transform().SetLocalScale(glm::vec3(0.0f));
  auto& bleep = Add("bleep", TweenAnimationType::Scale, glm::vec3(1.0f));
  // The component sits on the stall and is found there by id, while the tween moves the child. The
  // stall's own scale must stay as it was.
  bleep.target = &child;
  bleep.DORestartById("bleep");
  world.StepSeconds(0.5);
  EXPECT_EQ(child.transform().localScale(), glm::vec3(1.0f));
  EXPECT_EQ(stall.transform().localScale(), glm::vec3(1.0f));
}

// The trigger's animation never plays on its own: DOComplete raises its onComplete event, which
// calls DORestartById("pop") on the stall. With two Yoyo loops of 0.5 s the stall goes from 1 to 2
// and then back to 1.
TEST(TweenAnimationScene, LoadsFieldsAndPlaysFromASceneEvent) {
  World world;
  SceneError error;
  const char* scene = R"({"objects": [
    {"id": "stall", "components": [
      {"type": "TweenAnimation", "id": "pop", "animationType": "Scale", "endValue": [2, 2, 2],
       "duration": 0.5, "ease": "Linear", "autoPlay": false, "loops": 2, "loopType": "Yoyo",
       "easeCurve": "linear"}]},
    {"id": "trigger", "components": [
      {"type": "TweenAnimation", "id": "none", "autoPlay": false,
       "onComplete": [{"target": "#stall", "component": "TweenAnimation",
                       "call": "DORestartById", "arg": "pop"}]}]}]})";
  ASSERT_TRUE(SceneLoader::LoadText(world, scene, "test.json", error)) << error.ToString();
  SceneObject* stall = world.Find("#stall");
  ASSERT_NE(stall, nullptr);
  auto* pop = stall->GetComponent<TweenAnimation>();
  EXPECT_EQ(pop->loopType, LoopType::Yoyo);
  EXPECT_EQ(pop->easeCurve, Curve::Linear());

  world.Find("#trigger")->GetComponent<TweenAnimation>()->DOComplete();  // raises onComplete
  world.StepSeconds(0.5);
  EXPECT_EQ(stall->transform().localScale(), glm::vec3(2.0f));
  world.StepSeconds(0.5);
  EXPECT_EQ(stall->transform().localScale(), glm::vec3(1.0f)) << "yoyo comes back";
}

TEST(TweenAnimationScene, BadFieldIsALoadErrorWithItsPath) {
  World world;
  SceneError error;
  const char* scene = R"({"objects": [{"components": [
      {"type": "TweenAnimation", "animationType": "Wobble"}]}]})";
  EXPECT_FALSE(SceneLoader::LoadText(world, scene, "bad.json", error));
  EXPECT_NE(error.ToString().find("objects[0].components[0].animationType"), std::string::npos)
      << error.ToString();
  // A failed load leaves no half-built objects behind in the world.
  EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST(TweenAnimationScene, MethodsAreCallableByName) {
  World world;
  SceneObject& o = world.CreateObject("o");
  auto& a = o.AddComponent<TweenAnimation>();
  a.id = "jiggle";
  a.autoPlay = false;
  a.animationType = TweenAnimationType::Scale;
  a.endValue = glm::vec3(4.0f);
  a.duration = 0.25f;
  world.Step();
  // Goes through the method's name and a wrapped argument, the same two pieces a scene event
  // supplies as "call" and "arg".
  a.SendMessage("DORestartById", Arg("jiggle"));
  world.StepSeconds(0.25);
  EXPECT_EQ(o.transform().localScale(), glm::vec3(4.0f));
  const TypeInfo* type = Registry::Of<TweenAnimation>();
  ASSERT_NE(type, nullptr);
  // Scenes refer to these methods by string, so renaming one in the code would break them without
  // a compile error. This list is where that shows.
  for (const char* m : {"DOPlay", "DOPlayForward", "DOPlayBackwards", "DORestart", "DORestartById",
                        "DOPlayById", "DOKill"}) {
    EXPECT_NE(type->FindMethod(m), nullptr) << m;
  }
}

}  // namespace
