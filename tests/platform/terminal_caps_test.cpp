// What terminfo tells about runs: REP, ECH and EL are taken only in their ECMA-48 forms, bce
// as the flag says, for a few entries every Debian system has.
#include "platform/terminal_caps.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

TEST(TerminalCaps, RunSequencesAreTakenOnlyWhereTerminfoNamesThemInTheirStandardForm) {
  struct Case {
    const char* term;
    bool repeat, eraseCharacters, eraseLine, backgroundErase;
  };
  const Case cases[] = {
      {"xterm-256color", true, true, true, true},
      {"linux", false, true, true, true},     // no rep
      {"vt100", false, false, false, false},  // el with a padding delay is not the plain form
  };
  const char* saved = std::getenv("TERM");
  std::optional<std::string> savedTerm =
      saved != nullptr ? std::optional<std::string>(saved) : std::nullopt;
  int fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  for (const Case& c : cases) {
    setenv("TERM", c.term, 1);
    TerminalCaps caps = ReadTerminalCaps(fd);
    ASSERT_TRUE(caps.known) << c.term;
    EXPECT_EQ(caps.repeatCharacter, c.repeat) << c.term;
    EXPECT_EQ(caps.eraseCharacters, c.eraseCharacters) << c.term;
    EXPECT_EQ(caps.eraseLine, c.eraseLine) << c.term;
    EXPECT_EQ(caps.backgroundErase, c.backgroundErase) << c.term;
  }
  close(fd);
  if (savedTerm) {
    setenv("TERM", savedTerm->c_str(), 1);
  } else {
    unsetenv("TERM");
  }
}

}  // namespace
