// Where the data and cache folders are, by the XDG rules and the command-line override.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "engine/device/DataFolders.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

EnvLookup FakeEnv(std::map<std::string, std::string> vars) {
  return [vars = std::move(vars)](std::string_view name) -> std::optional<std::string> {
    auto it = vars.find(std::string(name));
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
}

struct FolderCase {
  const char* name;
  const char* dataOverride;
  std::map<std::string, std::string> env;
  const char* data;
  const char* cache;
};

class DataFoldersTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(DataFoldersTest, ResolvesAsTheRulesSay) {
  const FolderCase& c = GetParam();
  EnvLookup env = FakeEnv(c.env);
  EXPECT_EQ(ResolveDataFolder(c.dataOverride, env), fs::path(c.data));
  EXPECT_EQ(ResolveCacheFolder({}, c.dataOverride, env), fs::path(c.cache));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataFoldersTest,
    ::testing::Values(
        FolderCase{"overrideWins",
                   "/srv/run1",
                   {{"XDG_DATA_HOME", "/x"}, {"HOME", "/home/p"}},
                   "/srv/run1",
                   "/srv/run1/cache"},
        FolderCase{
            "xdg",
            "",
            {{"XDG_DATA_HOME", "/x/data"}, {"XDG_CACHE_HOME", "/x/cache"}, {"HOME", "/home/p"}},
            "/x/data/orchard-market",
            "/x/cache/orchard-market"},
        FolderCase{"home",
                   "",
                   {{"HOME", "/home/p"}},
                   "/home/p/.local/share/orchard-market",
                   "/home/p/.cache/orchard-market"},
        FolderCase{"emptyXdgIsUnset",
                   "",
                   {{"XDG_DATA_HOME", ""}, {"HOME", "/home/p"}},
                   "/home/p/.local/share/orchard-market",
                   "/home/p/.cache/orchard-market"},
        FolderCase{"relativeXdgIsIgnored",
                   "",
                   {{"XDG_DATA_HOME", "rel/data"}, {"XDG_CACHE_HOME", "c"}, {"HOME", "/home/p"}},
                   "/home/p/.local/share/orchard-market",
                   "/home/p/.cache/orchard-market"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DataFoldersFallbackTest, WithoutHomeTheFolderStillResolvesToAnAbsolutePath) {
  fs::path data = ResolveDataFolder({}, FakeEnv({}));
  EXPECT_TRUE(data.is_absolute()) << data;
  EXPECT_EQ(data.filename(), "orchard-market");
}

TEST(EnsureFolderTest, CreatesNestedFoldersAndRefusesAFileInTheWay) {
  testing::TempFolder temp;
  std::string why;
  EXPECT_TRUE(EnsureFolder(temp / "a" / "b", why)) << why;
  EXPECT_TRUE(fs::is_directory(temp / "a" / "b"));
  EXPECT_TRUE(EnsureFolder(temp / "a" / "b", why)) << "an existing folder is fine";

  std::ofstream(temp / "file") << "x";
  EXPECT_FALSE(EnsureFolder(temp / "file", why));
  EXPECT_FALSE(why.empty());
  EXPECT_FALSE(EnsureFolder(temp / "file" / "below", why));
}

}  // namespace
}  // namespace engine
