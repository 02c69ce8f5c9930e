// Device facilities with their command-line overrides.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class DeviceTest : public ::testing::Test {
 protected:
  // Each call returns fresh settings over the same temporary folder, so a test can change one
  // field and keep the rest. The launcher records its arguments and starts nothing; it captures
  // the fixture, which outlives the devices made in the tests.
  DeviceSettings Settings() {
    DeviceSettings s;
    s.dataDir = temp / "data";
    s.launcher = [this](const std::vector<std::string>& argv) {
      launched.push_back(argv);
      return true;
    };
    return s;
  }
  testing::TempFolder temp;
  std::vector<std::vector<std::string>> launched;
};

TEST_F(DeviceTest, MemoryComesFromTheSystemUnlessOverridden) {
  // The real amount differs between machines, so only its sign can be checked; the override is in
  // megabytes and must come back exactly.
  EXPECT_GT(Device(Settings()).SystemMemorySize(), 0);
  DeviceSettings s = Settings();
  s.memoryMb = 3072;
  EXPECT_EQ(Device(s).SystemMemorySize(), 3072);
}

TEST_F(DeviceTest, NonPositiveMemoryOverrideIsIgnoredWithAWarning) {
  LogCapture log;
  DeviceSettings s = Settings();
  s.memoryMb = 0;
  EXPECT_GT(Device(s).SystemMemorySize(), 0);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "ignored memory size 0 MB"));
}

TEST_F(DeviceTest, DevelopmentBuildFlagCanBeForcedEitherWay) {
  // Both values are tried because one of them would match the build's own flag even if the
  // override were ignored.
  DeviceSettings s = Settings();
  s.developmentBuild = true;
  EXPECT_TRUE(Device(s).IsDevelopmentBuild());
  s.developmentBuild = false;
  EXPECT_FALSE(Device(s).IsDevelopmentBuild());
}

TEST_F(DeviceTest, QualityLevelsAreOrderedFromLowestAndClamped) {
  EXPECT_EQ(Device::QualityLevelNames(), (std::vector<std::string>{"Low", "Medium", "High"}));
  Device device(Settings());
  EXPECT_EQ(device.QualityLevel(), 2) << "starts at the highest level";
  device.SetQualityLevel(1);
  EXPECT_EQ(device.QualityLevel(), 1);
  // Capture starts after the valid change to 1, so the count of two belongs to the out-of-range
  // calls: 7 is clamped to 2 and -1 to 0, with one message each.
  LogCapture log;
  device.SetQualityLevel(7);
  EXPECT_EQ(device.QualityLevel(), 2);
  device.SetQualityLevel(-1);
  EXPECT_EQ(device.QualityLevel(), 0);
  EXPECT_EQ(log.Count("quality level"), 2u);
}

TEST_F(DeviceTest, ReachabilityOverrideWinsAndCanBeLifted) {
  DeviceSettings s = Settings();
  s.reachability = NetworkReachability::NotReachable;  // --offline
  Device device(s);
  EXPECT_FALSE(device.InternetReachable());
  device.OverrideReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
  EXPECT_TRUE(device.InternetReachable());
  EXPECT_EQ(device.InternetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
  // An empty optional also lifts the override that came from the settings. The answer then depends
  // on the machine's network, so either system result passes.
  device.OverrideReachability(std::nullopt);
  NetworkReachability system = device.InternetReachability();
  EXPECT_TRUE(system == NetworkReachability::NotReachable ||
              system == NetworkReachability::ReachableViaLocalAreaNetwork);
}

TEST_F(DeviceTest, FoldersAreCreatedWhenMissing) {
  Device device(Settings());
  EXPECT_EQ(device.PersistentDataPath(), temp / "data");
  EXPECT_TRUE(fs::is_directory(temp / "data"));
  // With a data folder given, the cache lies inside it, which keeps both within the test's
  // temporary folder.
  EXPECT_EQ(device.TemporaryCachePath(), temp / "data" / "cache");
  EXPECT_TRUE(fs::is_directory(temp / "data" / "cache"));
}

TEST_F(DeviceTest, CreatedDataFolderIsPrivate) {
  Device device(Settings());
  struct stat st {};
  ASSERT_EQ(stat((temp / "data").c_str(), &st), 0);
  // Comparing all of 07777 also rules out stray set-id and sticky bits.
  EXPECT_EQ(st.st_mode & 07777, 0700u);
}

// No home folder: no data folder at all (and an error saying why), never a guessable one.
TEST_F(DeviceTest, WithoutAHomeThereIsNoDataFolder) {
  DeviceSettings s = Settings();
  // A data folder in the settings would win over the home lookups, so it has to be cleared for
  // them to matter.
  s.dataDir.clear();
  s.env = [](std::string_view) { return std::optional<std::string>(); };
  s.accountHome = [] { return std::optional<std::string>(); };
  LogCapture log;
  Device device(s);
  EXPECT_TRUE(device.PersistentDataPath().empty());
  EXPECT_TRUE(device.TemporaryCachePath().empty());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no usable home folder"));
}

TEST_F(DeviceTest, ARefusedDataFolderIsNotHandedOut) {
  std::filesystem::create_directory(temp / "elsewhere");
  // The link must be in place before the device is constructed. Its target is a usable folder, so
  // only the link itself can be the reason for the empty path.
  std::filesystem::create_directory_symlink(temp / "elsewhere", temp / "data");
  LogCapture log;
  Device device(Settings());
  EXPECT_TRUE(device.PersistentDataPath().empty());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "symbolic link"));
}

TEST_F(DeviceTest, OpenUrlGoesThroughTheLinkRules) {
  Device device(Settings());
  EXPECT_TRUE(device.OpenURL("https://example.com/more-games"));
  EXPECT_FALSE(device.OpenURL("file:///etc/passwd"));
  // Just one launch for two calls shows that the refused link never reached the launcher. Element
  // 0 is the program and element 1 the link.
  ASSERT_EQ(launched.size(), 1u);
  EXPECT_EQ(launched[0][1], "https://example.com/more-games");
}

}  // namespace
}  // namespace engine
