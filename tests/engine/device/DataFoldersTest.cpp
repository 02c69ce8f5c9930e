// Where the data and cache folders are, by the XDG rules and the command-line override, and how
// they are made private to the user.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <map>

#include "engine/core/Log.h"
#include "engine/device/DataFolders.h"
#include "tests/support/ScopedUmask.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Uses lstat, so a symbolic link reports its own mode and not that of its target. The mask 07777
// keeps the permission, set-id and sticky bits and drops the file type. A path that cannot be
// examined gives 0, so a missing folder fails a comparison with 0700 or 0755.
mode_t ModeOf(const fs::path& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// "~" at the start of a value stands for an existing home folder made for the test.
struct FolderCase {
  const char* name;
  // Goes to both resolvers as written; the environment, account and expected values go through
  // Expand first.
  const char* dataOverride;
  // A variable left out of the map is looked up as unset, which is a different answer from one
  // that is present but empty.
  std::map<std::string, std::string> env;
  const char* accountHome;  // what the password database says; null: nothing
  const char* data;         // empty: no folder, with a reason
  const char* cache;
};

class DataFoldersTest : public ::testing::TestWithParam<FolderCase> {
 protected:
  // Only the tilde is replaced: "~/gone" becomes the home path followed by "/gone". A value
  // without it passes unchanged, so "rel/data" is still relative when the resolver sees it.
  std::string Expand(const std::string& value) const {
    return value.starts_with("~") ? home.string() + value.substr(1) : value;
  }
  // Both lookups capture copies of the expanded values, so the returned FolderSources stays valid
  // after these locals are gone.
  FolderSources Sources(const FolderCase& c) const {
    std::map<std::string, std::string> vars;
    for (const auto& [name, value] : c.env) {
      vars[name] = Expand(value);
    }
    std::optional<std::string> account;
    // The null test has to come first, since a std::string cannot be made from a null pointer.
    // Without an account home the optional stays empty.
    if (c.accountHome) account = Expand(c.accountHome);
    return FolderSources{[vars](std::string_view name) -> std::optional<std::string> {
                           auto it = vars.find(std::string(name));
                           // The map's default comparison takes only std::string keys, hence the
                           // conversion from the view.
                           if (it == vars.end()) return std::nullopt;
                           return it->second;
                         },
                         [account] { return account; }};
  }

  testing::TempFolder temp;
  // Must stay below temp, because members are initialised in declaration order and this one is
  // computed from temp. It is only a path until the test body makes the folder.
  fs::path home = temp / "home";
};

TEST_P(DataFoldersTest, ResolvesAsTheRulesSay) {
  const FolderCase& c = GetParam();
  // Has to come before resolving: the rules tell an existing home from a missing one, as the
  // "~/gone" case shows.
  fs::create_directory(home);
  FolderSources sources = Sources(c);
  std::string dataWhy;
  std::string cacheWhy;
  fs::path data = ResolveDataFolder(c.dataOverride, sources, dataWhy);
  // The first argument is the same in each case, so the expected cache follows from the data
  // override and the sources alone.
  fs::path cache = ResolveCacheFolder({}, c.dataOverride, sources, cacheWhy);
  // Paths are compared by their elements, without touching the disk, so folders such as /x/data
  // need not exist.
  EXPECT_EQ(data, fs::path(Expand(c.data)));
  EXPECT_EQ(cache, fs::path(Expand(c.cache)));
  if (data.empty()) {
    EXPECT_NE(dataWhy.find("no usable home folder"), std::string::npos) << dataWhy;
  }
  if (cache.empty()) EXPECT_FALSE(cacheWhy.empty());
}

// The cases fix the precedence: override, then an absolute XDG path, then $HOME, then the
// account's home. The account is asked only when $HOME is unset: missingHomeIsNotUsable offers a
// good account home, yet a $HOME that points nowhere still means no folder.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataFoldersTest,
    ::testing::Values(
        FolderCase{"overrideWins",
                   "/srv/run1",
                   {{"XDG_DATA_HOME", "/x"}, {"HOME", "~"}},
                   nullptr,
                   "/srv/run1",
                   "/srv/run1/cache"},
        FolderCase{"xdg",
                   "",
                   {{"XDG_DATA_HOME", "/x/data"}, {"XDG_CACHE_HOME", "/x/cache"}, {"HOME", "~"}},
                   nullptr,
                   "/x/data/orchard-market",
                   "/x/cache/orchard-market"},
        FolderCase{"home",
                   "",
                   {{"HOME", "~"}},
                   nullptr,
                   "~/.local/share/orchard-market",
                   "~/.cache/orchard-market"},
        FolderCase{"emptyXdgIsUnset",
                   "",
                   {{"XDG_DATA_HOME", ""}, {"HOME", "~"}},
                   nullptr,
                   "~/.local/share/orchard-market",
                   "~/.cache/orchard-market"},
        FolderCase{"relativeXdgIsIgnored",
                   "",
                   {{"XDG_DATA_HOME", "rel/data"}, {"XDG_CACHE_HOME", "c"}, {"HOME", "~"}},
                   nullptr,
                   "~/.local/share/orchard-market",
                   "~/.cache/orchard-market"},
        FolderCase{"accountHomeWithoutHomeVariable",
                   "",
                   {},
                   "~",
                   "~/.local/share/orchard-market",
                   "~/.cache/orchard-market"},
        FolderCase{"noHomeAnywhereMeansNoFolder", "", {}, nullptr, "", ""},
        FolderCase{"relativeHomeIsNotUsable", "", {{"HOME", "rel/home"}}, nullptr, "", ""},
        FolderCase{"missingHomeIsNotUsable", "", {{"HOME", "~/gone"}}, "~", "", ""},
        FolderCase{"xdgNeedsNoHome",
                   "",
                   {{"XDG_DATA_HOME", "/x/data"}, {"XDG_CACHE_HOME", "/x/cache"}},
                   nullptr,
                   "/x/data/orchard-market",
                   "/x/cache/orchard-market"},
        FolderCase{
            "overrideNeedsNoHome", "/srv/run1", {}, nullptr, "/srv/run1", "/srv/run1/cache"}),
    [](const auto& info) { return std::string(info.param.name); });

// Without a home folder there used to be a guessable folder in the shared temporary folder,
// which another user could make first and read.
TEST(DataFoldersFallbackTest, WithoutAHomeNothingFallsBackToTheSharedTemporaryFolder) {
  std::string why;
  // Neither the environment nor the password database supplies a home, so any path that came back
  // would have to be a fallback.
  FolderSources none{[](std::string_view) { return std::optional<std::string>(); },
                     [] { return std::optional<std::string>(); }};
  EXPECT_EQ(ResolveDataFolder({}, none, why), fs::path());
  EXPECT_NE(why.find("$HOME is not set"), std::string::npos) << why;
  EXPECT_NE(why.find("--data-dir"), std::string::npos) << "says how to fix it: " << why;
}

// Folders are made 0700 whatever the umask, parents included; what already exists above them
// is left alone.
class PrivateFolderUmaskTest : public ::testing::TestWithParam<mode_t> {};

TEST_P(PrivateFolderUmaskTest, CreatedFoldersAreOwnerOnly) {
  testing::TempFolder temp;
  // Read before the umask changes and before any folder is made, to compare with the mode after
  // the call.
  mode_t before = ModeOf(temp.path());
  // Set only after the temporary folder exists, so that the mask affects just the folders under
  // test. Under 0777 a plain mkdir would leave mode 0000, and an ordinary user could not create
  // the next level inside it.
  testing::ScopedUmask mask(GetParam());
  std::string why;
  ASSERT_EQ(EnsurePrivateFolder(temp / "a" / "b" / "c", why), FolderCheck::Ready) << why;
  EXPECT_EQ(ModeOf(temp / "a"), 0700u);
  EXPECT_EQ(ModeOf(temp / "a" / "b"), 0700u);
  EXPECT_EQ(ModeOf(temp / "a" / "b" / "c"), 0700u);
  EXPECT_EQ(ModeOf(temp.path()), before);
  // The unnamed stream closes at the end of the statement. Even when the umask leaves the file
  // itself without permissions, creating and finding it needs only access to the folders.
  std::ofstream(temp / "a" / "b" / "c" / "probe") << "x";
  EXPECT_TRUE(fs::exists(temp / "a" / "b" / "c" / "probe")) << "the folder is usable";
}

INSTANTIATE_TEST_SUITE_P(Masks, PrivateFolderUmaskTest,
                         ::testing::Values(mode_t{0000}, mode_t{0022}, mode_t{0077}, mode_t{0777}),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores. The mask
                           // 0022 becomes "umask0022", nine characters and a terminator, which
                           // fits the buffer.
                           char name[16];
                           std::snprintf(name, sizeof name, "umask%04o",
                                         static_cast<unsigned>(info.param));
                           return std::string(name);
                         });

TEST(PrivateFolderTest, AnExistingPrivateFolderIsReadyAsItIs) {
  testing::TempFolder temp;
  std::string why;
  ASSERT_EQ(EnsurePrivateFolder(temp / "data", why), FolderCheck::Ready) << why;
  // Capture starts after the folder was created, so the count of zero speaks for the second call
  // alone.
  LogCapture log;
  EXPECT_EQ(EnsurePrivateFolder(temp / "data", why), FolderCheck::Ready) << why;
  EXPECT_EQ(ModeOf(temp / "data"), 0700u);
  EXPECT_EQ(log.Count("Folders"), 0u);
}

// A folder an earlier build made under umask 000 (mode 0777) is repaired, not refused, so the
// player's store stays in use.
TEST(PrivateFolderTest, OthersLoseWritePermissionOnAnOwnFolder) {
  testing::TempFolder temp;
  fs::path data = temp / "data";
  fs::create_directory(data);
  // Set explicitly, because the mode create_directory gives depends on the umask of whoever runs
  // the tests.
  ASSERT_EQ(chmod(data.c_str(), 0777), 0);
  LogCapture log;
  std::string why;
  EXPECT_EQ(EnsurePrivateFolder(data, why), FolderCheck::Ready) << why;
  // Only the write bits of group and others go: 0777 without 0022 is 0755. An existing folder is
  // not tightened to the 0700 that new ones get.
  EXPECT_EQ(ModeOf(data), 0755u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "mode 0777"));
}

TEST(PrivateFolderTest, ASymbolicLinkInThePlaceOfTheFolderIsRefused) {
  testing::TempFolder temp;
  fs::create_directory(temp / "elsewhere");
  fs::create_directory_symlink(temp / "elsewhere", temp / "data");
  std::string why;
  EXPECT_EQ(EnsurePrivateFolder(temp / "data", why), FolderCheck::Refused);
  EXPECT_NE(why.find("symbolic link"), std::string::npos) << why;
  // A dangling link looks absent to a check that follows links, so it must be recognised as a link
  // before anything is created.
  fs::create_symlink(temp / "nowhere", temp / "dangling");
  EXPECT_EQ(EnsurePrivateFolder(temp / "dangling", why), FolderCheck::Refused);
  EXPECT_FALSE(fs::exists(temp / "nowhere")) << "nothing is created through the link";
}

TEST(PrivateFolderTest, AFolderOfAnotherUserIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give a folder to another user";
  testing::TempFolder temp;
  fs::path data = temp / "data";
  fs::create_directory(data);
  // The kernel takes any numeric id here; no account has to exist for it.
  ASSERT_EQ(chown(data.c_str(), 12345, 12345), 0);
  std::string why;
  EXPECT_EQ(EnsurePrivateFolder(data, why), FolderCheck::Refused);
  EXPECT_NE(why.find("another user (uid 12345)"), std::string::npos) << why;
}

TEST(PrivateFolderTest, AFileInTheWayCannotBecomeTheFolder) {
  testing::TempFolder temp;
  std::ofstream(temp / "file") << "x";
  std::string why;
  EXPECT_EQ(EnsurePrivateFolder(temp / "file", why), FolderCheck::CannotCreate);
  EXPECT_FALSE(why.empty());
  // Here the obstacle is a parent and not the folder itself, so creation fails one level higher,
  // and the reason must still name a path.
  EXPECT_EQ(EnsurePrivateFolder(temp / "file" / "below", why), FolderCheck::CannotCreate);
  EXPECT_NE(why.find(temp.path().string()), std::string::npos) << "names the path: " << why;
}

}  // namespace
}  // namespace engine
