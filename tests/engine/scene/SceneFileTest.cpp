// Scene and build-list files are read only when they are regular files of bounded size, and
// every failure to read or parse one is an error that names the file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/scene/SceneLimits.h"
#include "engine/scene/Scenes.h"
#include "tests/support/TempFolder.h"

using namespace engine;

namespace {

class SceneFiles : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& text) {
    std::ofstream(temp_ / name, std::ios::binary) << text;
    return (temp_ / name).string();
  }
  // A valid scene padded with spaces to exactly `bytes`.
  static std::string PaddedScene(std::size_t bytes) {
    std::string text = R"({"objects": [{"id": "a"}]})";
    text.append(bytes - text.size(), ' ');
    return text;
  }
  std::string Refusal(const std::string& path) {
    World world;
    SceneError error;
    EXPECT_FALSE(SceneLoader::LoadFile(world, path, error));
    EXPECT_EQ(world.ObjectCount(), 0u);
    EXPECT_EQ(error.file, path);
    return error.ToString();
  }
  engine::testing::TempFolder temp_;
};

TEST_F(SceneFiles, AFileAtTheSizeLimitLoads) {
  World world;
  SceneError error;
  const std::string path = Write("full.json", PaddedScene(scene_limits::kMaxFileBytes));
  EXPECT_TRUE(SceneLoader::LoadFile(world, path, error)) << error.ToString();
  EXPECT_TRUE(world.Find("#a"));
}

TEST_F(SceneFiles, AFileOverTheSizeLimitIsRefusedNamingTheLimit) {
  const std::string path = Write("big.json", PaddedScene(scene_limits::kMaxFileBytes + 1));
  const std::string text = Refusal(path);
  EXPECT_NE(text.find("over the limit of " + std::to_string(scene_limits::kMaxFileBytes)),
            std::string::npos)
      << text;
}

TEST_F(SceneFiles, DevicesFoldersAndPipesAreRefusedWithoutReadingThem) {
  // /dev/zero never ends and a pipe with no writer would block: both must be refused at once.
  ASSERT_EQ(::mkfifo((temp_ / "pipe.json").c_str(), 0600), 0);
  for (const std::string path :
       {std::string("/dev/zero"), temp_.path().string(), (temp_ / "pipe.json").string()}) {
    const std::string text = Refusal(path);
    EXPECT_NE(text.find("not a regular file"), std::string::npos) << text;
  }
}

TEST_F(SceneFiles, AMissingFileSaysWhy) {
  const std::string text = Refusal((temp_ / "absent.json").string());
  EXPECT_NE(text.find("cannot open the scene file: No such file"), std::string::npos) << text;
}

TEST_F(SceneFiles, ABuildListWithANumberBeyondAnyTypeIsAnErrorNamingTheEntry) {
  World world;
  Scenes scenes(world);
  SceneError error;
  const std::string path = Write("build.json", R"({"scenes": ["a.json", 1e400]})");
  EXPECT_FALSE(scenes.LoadBuildList(path, error));
  EXPECT_EQ(error.file, path);
  EXPECT_EQ(error.path, "scenes[1]");
  EXPECT_NE(error.message.find("number out of range"), std::string::npos) << error.ToString();
}

// Entries of a build list name files inside the list's folder; anything that leads out of it is
// refused, naming the entry, and the list that was loaded before stays in force.
struct EntryCase {
  const char* name;
  const char* entry;    // written into the build list as a JSON string
  const char* refusal;  // null: accepted
};

const EntryCase kEntries[] = {
    {"plain_name", "a.json", nullptr},
    {"subfolder", "town/a.json", nullptr},
    {"dot_segment", "./a.json", nullptr},
    {"absolute", "/etc/passwd", "is an absolute path"},
    {"parent", "../a.json", "uses '..'"},
    {"parent_inside_subfolder", "town/../../a.json", "uses '..'"},
    {"parent_that_comes_back", "town/../a.json", "uses '..'"},
    {"link_out", "out/a.json", "leads outside the build list's folder"},
    {"nul_character", "a.json\\u0000.txt", "NUL character"},
    {"empty", "", "expected a file name"},
};

void PrintTo(const EntryCase& c, std::ostream* os) {
  *os << c.name;
}

class BuildListEntries : public SceneFiles, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(BuildListEntries, StayInsideTheListsFolder) {
  const EntryCase& c = GetParam();
  std::filesystem::create_directories(temp_ / "list" / "town");
  std::filesystem::create_directories(temp_ / "elsewhere");
  std::filesystem::create_directory_symlink(temp_ / "elsewhere", temp_ / "list" / "out");
  Write("list/previous.json", R"({"scenes": ["first.json"]})");
  const std::string list =
      Write("list/build.json", std::string(R"({"scenes": ["first.json", ")") + c.entry + "\"]}");
  World world;
  Scenes scenes(world);
  SceneError error;
  ASSERT_TRUE(scenes.LoadBuildList((temp_ / "list" / "previous.json").string(), error));
  const bool loaded = scenes.LoadBuildList(list, error);
  if (!c.refusal) {
    EXPECT_TRUE(loaded) << error.ToString();
    EXPECT_EQ(scenes.sceneCount(), 2);
    return;
  }
  EXPECT_FALSE(loaded);
  EXPECT_EQ(error.file, list);
  EXPECT_EQ(error.path, "scenes[1]");
  EXPECT_NE(error.message.find(c.refusal), std::string::npos) << error.ToString();
  EXPECT_EQ(scenes.buildList().size(), 1u) << "a refused list must leave the previous one";
}

INSTANTIATE_TEST_SUITE_P(Scenes, BuildListEntries, ::testing::ValuesIn(kEntries),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneFiles, ABuildListWithAnUnknownKeyIsRefused) {
  World world;
  Scenes scenes(world);
  SceneError error;
  const std::string path = Write("build.json", R"({"scenes": ["a.json"], "scene": ["b.json"]})");
  EXPECT_FALSE(scenes.LoadBuildList(path, error));
  EXPECT_EQ(error.path, "scene");
  EXPECT_NE(error.message.find("unknown key 'scene'"), std::string::npos) << error.ToString();
}

}  // namespace
