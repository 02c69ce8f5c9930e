// Links open only when they are http or https, and reach the launcher as one argument.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "tests/support/CaseName.h"

namespace engine {
namespace {

class LinkOpenerTest : public ::testing::Test {
 protected:
  // The lambda touches the list only when a link is opened, by which time the fixture is complete,
  // so it may be declared before the list. Each test has its own fixture and starts with no
  // launches.
  LinkOpener opener{[this](const std::vector<std::string>& argv) {
    launched.push_back(argv);
    return true;
  }};
  std::vector<std::vector<std::string>> launched;
};

class AcceptedLinkTest : public LinkOpenerTest,
                         public ::testing::WithParamInterface<const char*> {};

TEST_P(AcceptedLinkTest, IsPassedAsOneArgumentUnchanged) {
  EXPECT_TRUE(opener.Open(GetParam()));
  ASSERT_EQ(launched.size(), 1u);
  // Comparing the whole argument list catches splitting, added quotes and a changed case, such as
  // "HTTPS" turned into "https".
  EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", GetParam()}));
}

// Semicolons, backticks, quotes and $(...) are ordinary text here, since the link travels as one
// argument and no shell reads it. The upper-case scheme must be accepted as well.
INSTANTIATE_TEST_SUITE_P(
    Links, AcceptedLinkTest,
    ::testing::Values("https://play.google.com/store/apps/details?id=com.orchard.market",
                      "http://example.com", "HTTPS://Example.com/a;b&c=$(reboot)",
                      "https://example.com/`id`|rm'x'\"y\"", "https://[::1]:8080/path#frag"),
    engine::testing::ParamText());

struct RefusedCase {
  const char* name;
  const char* link;
};

class RefusedLinkTest : public LinkOpenerTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedLinkTest, IsRefusedWithAWarningAndNothingStarts) {
  LogCapture log;
  EXPECT_FALSE(opener.Open(GetParam().link));
  EXPECT_TRUE(launched.empty());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "refused to open link"));
}

// The links fail for different reasons: a scheme other than http or https, no scheme, no host, or
// a space or control character. In the escape sequence, \x1b ends at the bracket because that is
// not a hex digit.
INSTANTIATE_TEST_SUITE_P(
    Links, RefusedLinkTest,
    ::testing::Values(RefusedCase{"fileScheme", "file:///etc/passwd"},
                      RefusedCase{"upperCaseFileScheme", "FILE:///home"},
                      RefusedCase{"javascript", "javascript:alert(1)"},
                      RefusedCase{"mailto", "mailto:someone@example.com"},
                      RefusedCase{"intent", "intent://scan#Intent;end"},
                      RefusedCase{"ftp", "ftp://example.com"},
                      RefusedCase{"bareProgramPath", "/usr/bin/xterm"},
                      RefusedCase{"optionForTheLauncher", "--help"}, RefusedCase{"empty", ""},
                      RefusedCase{"noSlashesAfterScheme", "http:example.com"},
                      RefusedCase{"schemeOnly", "https://"},
                      RefusedCase{"noHost", "https:///path-without-host"},
                      RefusedCase{"spaceInHost", "https://exa mple.com"},
                      RefusedCase{"newline", "https://example.com/\nsecond-line"},
                      RefusedCase{"escapeSequence", "https://example.com/\x1b[31m"},
                      RefusedCase{"leadingSpace", " https://example.com"}),
    engine::testing::NameField());

TEST_F(LinkOpenerTest, WarningShowsControlCharactersHarmlessly) {
  LogCapture log;
  opener.Open("file:///a\nforged line");
  // The newline is shown as a question mark, so the link cannot start a second line in the log.
  EXPECT_TRUE(log.Contains("file:///a?forged line"));
}

TEST_F(LinkOpenerTest, LauncherFailureIsReported) {
  // The link itself is acceptable, so the false result can only come from the launcher.
  LinkOpener failing([](const std::vector<std::string>&) { return false; });
  EXPECT_FALSE(failing.Open("https://example.com"));
}

TEST(SpawnLauncherTest, MissingProgramIsAWarningNotACrash) {
  LogCapture log;
  SpawnLauncher launcher;
  EXPECT_FALSE(launcher({"/nonexistent/orchard-no-such-opener", "https://example.com"}));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "cannot start /nonexistent/orchard-no-such-opener"));
}

// The program writes the arguments it was given into a pipe, one a line; the read ends when the
// program has exited and closed its end.
TEST(SpawnLauncherTest, StartsTheProgramWithItsArguments) {
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const std::string link = "https://example.com/a b?c=$(id)&d='e'\"f\"";
  SpawnLauncher launcher;
  // After -c and the script, the next argument becomes $0, so the second "sh" is not printed; "$@"
  // holds "first" and the link. The script writes to the pipe through the descriptor number it
  // inherits.
  EXPECT_TRUE(launcher({"sh", "-c", "printf '%s\\n' \"$@\" > /dev/fd/" + std::to_string(pipeFds[1]),
                        "sh", "first", link}));
  // The test's own write end must be closed before reading, or the read would never reach the end
  // of the data.
  close(pipeFds[1]);
  std::string printed;
  char buffer[256];
  // A read may return only part of the output, so the pieces are joined until it gives 0 at the
  // end or a negative value on error.
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
    printed.append(buffer, static_cast<std::size_t>(n));
  close(pipeFds[0]);
  EXPECT_EQ(printed, "first\n" + link + "\n") << "each argument arrives whole and unchanged";
}

}  // namespace
}  // namespace engine
