/*
 * Exercises the animator as a store of parameters and layer weights, with no clip being played.
 * Parameters are keyed by a signed CRC-32 of their name, so a value written through the name can
 * be read through the hash and the other way round. The fixture builds an animator with three
 * layers and optional declared parameters; undeclared ones come into being when they are set. The
 * last test reads parameter lists from JSON through FieldReader, which gathers the error messages.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tests/engine/anim/FieldReader.h"

using namespace engine;

namespace {

class AnimatorTest : public ::testing::Test {
 protected:
  World world;
  // The object stays dormant until FinishBuilding, so the parameters and layers are in place
  // before the component goes live.
  Animator& Make(std::vector<AnimatorParameter> declared = {}) {
    SceneObject& o = world.CreateDormant("figure");
    auto& a = o.AddComponent<Animator>();
    a.parameters = std::move(declared);
    a.layers = {"Base", "Carry", "Scooter"};
    world.FinishBuilding(o);
    return a;
  }
};

TEST(AnimatorHash, IsTheCrc32OfTheName) {
  // Reference values from zlib's crc32, as signed 32-bit ints.
  EXPECT_EQ(Animator::StringToHash("speed"), 254213878);
  // A CRC with its top bit set turns negative as an int: the unsigned value here is 2884212018,
  // and taking away 2^32 gives -1410755278.
  EXPECT_EQ(Animator::StringToHash("skate"), -1410755278);
  EXPECT_EQ(Animator::StringToHash("isWorking"), 727539268);
  EXPECT_EQ(Animator::StringToHash(""), 0);
}

TEST_F(AnimatorTest, NameAndHashReachTheSameParameter) {
  Animator& a = Make();
  const int speed = Animator::StringToHash("speed");
  // Nothing is declared, so this first write has just the hash to go by, and the read by name must
  // still find the value.
  a.SetFloat(speed, 2.5f);
  EXPECT_FLOAT_EQ(a.GetFloat("speed"), 2.5f);
  a.SetFloat("speed", 3.0f);
  EXPECT_FLOAT_EQ(a.GetFloat(speed), 3.0f);
  a.SetBool("skate", true);
  EXPECT_TRUE(a.GetBool(Animator::StringToHash("skate")));
  a.SetInteger("pose", 3);
  EXPECT_EQ(a.GetInteger("pose"), 3);
  EXPECT_FLOAT_EQ(a.GetFloat("missing"), 0.0f);
  EXPECT_FALSE(a.GetBool("missing"));
  ASSERT_NE(a.Find(speed), nullptr);
  EXPECT_EQ(a.Find(speed)->name, "speed");
}

TEST_F(AnimatorTest, DeclaredKindsAreKeptAndMismatchesWarn) {
  AnimatorParameter working{"isWorking", AnimatorParameterType::Bool};
  Animator& a = Make({working});
  LogCapture log;
  // The write is refused as well as reported: the Bool stays false, and reading it as a Float
  // gives 0.
  a.SetFloat("isWorking", 1.0f);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"isWorking\" is a Bool, not a Float"));
  EXPECT_FALSE(a.GetBool("isWorking"));
  EXPECT_FLOAT_EQ(a.GetFloat("isWorking"), 0.0f);
  a.SetBool("isWorking", true);
  EXPECT_TRUE(a.GetBool("isWorking"));
}

TEST_F(AnimatorTest, TriggersAreConsumedOnce) {
  Animator& a = Make();
  a.SetTrigger("wave");
  const int wave = Animator::StringToHash("wave");
  EXPECT_TRUE(a.ConsumeTrigger(wave));
  EXPECT_FALSE(a.ConsumeTrigger(wave));
  a.SetTrigger(wave);
  a.ResetTrigger("wave");
  EXPECT_FALSE(a.GetBool(wave));
}

TEST_F(AnimatorTest, LayerWeights) {
  Animator& a = Make();
  EXPECT_EQ(a.layerCount(), 3);
  EXPECT_FLOAT_EQ(a.GetLayerWeight(0), 1.0f);
  EXPECT_FLOAT_EQ(a.GetLayerWeight(1), 0.0f);
  a.SetLayerWeight(1, 0.4f);
  a.SetLayerWeight(2, 7.0f);
  a.SetLayerWeight(0, 0.0f);
  EXPECT_FLOAT_EQ(a.GetLayerWeight(1), 0.4f);
  EXPECT_FLOAT_EQ(a.GetLayerWeight(2), 1.0f) << "clamped";
  EXPECT_FLOAT_EQ(a.GetLayerWeight(0), 1.0f) << "the base layer always counts fully";
  // Setting a weight past the end extends the list: index 4 on three layers makes five. Reading
  // the impossible index -1 gives 0.
  a.SetLayerWeight(4, 0.5f);
  EXPECT_EQ(a.layerCount(), 5);
  EXPECT_FLOAT_EQ(a.GetLayerWeight(4), 0.5f);
  EXPECT_FLOAT_EQ(a.GetLayerWeight(-1), 0.0f);
  EXPECT_EQ(a.GetLayerIndex("Scooter"), 2);
}

TEST(AnimatorParameterJson, ReadsDefaultsByKindAndReportsErrors) {
  anim_test::FieldReader reader;
  std::vector<AnimatorParameter> params;
  ASSERT_TRUE(reader.Read(R"([{"name": "speed", "type": "Float", "default": 0.5},
                              {"name": "skate", "type": "Bool", "default": true},
                              {"name": "step"}])",
                          params));
  ASSERT_EQ(params.size(), 3u);
  EXPECT_FLOAT_EQ(params[0].floatValue, 0.5f);
  EXPECT_EQ(params[0].hash, Animator::StringToHash("speed"));
  EXPECT_TRUE(params[1].boolValue);
  EXPECT_EQ(params[2].type, AnimatorParameterType::Float);

  // A Bool default must be a JSON boolean; 1 is not converted. Read clears earlier errors first,
  // so the single message belongs to this call.
  EXPECT_FALSE(reader.Read(R"([{"name": "skate", "type": "Bool", "default": 1}])", params));
  ASSERT_EQ(reader.errors.size(), 1u);
  EXPECT_EQ(reader.errors[0], "[0].default: a boolean");
  EXPECT_FALSE(reader.Read(R"([{"name": "x", "kind": "Bool"}])", params));
  // rfind with position 0 can match at the start alone, which makes this a prefix test that leaves
  // the rest of the message open.
  EXPECT_EQ(reader.errors.at(0).rfind("[0].kind: no such parameter field", 0), 0u);
  EXPECT_EQ(params.size(), 3u) << "failed reads change nothing";
}

}  // namespace
