// Help as a new user meets it in a real terminal (tmux): F1 on a menu item shows its topic,
// and the Help menu's indexes list topics and open them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "e2e/tmux_session.h"

namespace {

std::string BuildPath(const std::string& name) {
  return std::string(CHIPMATE_BINARY_DIR) + "/" + name;
}

class HelpEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    struct stat st {};
    if (stat(BuildPath("chipmate").c_str(), &st) != 0) GTEST_SKIP() << "no program";
    if (stat(BuildPath("data/CM.HLP").c_str(), &st) != 0) GTEST_SKIP() << "no help file";
    // A fresh directory without a setup file; the program's own files come from CMFILES.
    std::string script = "ulimit -c 0\ncd " + tmux.Dir() +
                         "\nenv TERM=tmux-256color LC_ALL=C.UTF-8 CMFILES=" + BuildPath("data") +
                         " " + BuildPath("chipmate") + "\nprintf 'after-chipmate rc=%s\\n' $?\n";
    ASSERT_TRUE(tmux.Start(80, 25, script));
    ASSERT_TRUE(tmux.WaitFor("< F1=Help >")) << tmux.Capture();
    // Start-up messages (no setup file yet) are closed one by one.
    for (int k = 0; k < 5 && tmux.WaitFor("Press Enter to continue", 1.0); ++k) {
      tmux.SendKeys({"Escape"});
      tmux.WaitGone("Press Enter to continue", 2.0);
    }
  }
  void TearDown() override {
    if (IsSkipped()) return;
    tmux.SendKeys({"Escape", "Escape", "M-x", "Enter"});
    EXPECT_TRUE(tmux.WaitFor("after-chipmate rc=0")) << tmux.Capture();
  }
  TmuxSession tmux;
};

}  // namespace

TEST_F(HelpEndToEnd, F1OnAMenuItemShowsItsTopic) {
  tmux.SendKeys({"M-o"});
  ASSERT_TRUE(tmux.WaitFor("Select Kestrova programmer")) << tmux.Capture();
  tmux.SendKeys({"F1"});
  ASSERT_TRUE(tmux.WaitFor("Chipmate Help")) << tmux.Capture();
  std::string screen = tmux.Capture();
  EXPECT_NE(screen.find("Selects the model of the programmer"), std::string::npos) << screen;
  EXPECT_NE(screen.find("< OK >"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Press Enter to exit Help"), std::string::npos) << screen;
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitGone("Chipmate Help")) << tmux.Capture();
  EXPECT_NE(tmux.Capture().find("Select Kestrova programmer"), std::string::npos)
      << "back in the menu where help was asked for";
}

TEST_F(HelpEndToEnd, IndexesListTopicsAndOpenThem) {
  // Help menu, fourth item: General Help Index.
  tmux.SendKeys({"M-h"});
  ASSERT_TRUE(tmux.WaitFor("Help for Help...")) << tmux.Capture();
  tmux.SendKeys({"Down", "Down", "Down"});
  ASSERT_TRUE(tmux.WaitFor("Alphabetical listing of general")) << tmux.Capture();
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor("General Help Index")) << tmux.Capture();
  ASSERT_TRUE(tmux.WaitFor("< Exit >")) << tmux.Capture();
  std::string list = tmux.Capture();
  EXPECT_NE(list.find("4100 Programming System"), std::string::npos) << list;
  // The second entry opens its topic; closing it brings the list back.
  tmux.SendKeys({"Down", "Enter"});
  ASSERT_TRUE(tmux.WaitFor("Chipmate Help")) << tmux.Capture();
  EXPECT_NE(tmux.Capture().find("single-purpose programmer for logic"), std::string::npos)
      << tmux.Capture();
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitGone("Chipmate Help")) << tmux.Capture();
  ASSERT_TRUE(tmux.WaitFor("General Help Index")) << tmux.Capture();
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitGone("General Help Index")) << tmux.Capture();

  // Messages Help Index, the fifth item.
  tmux.SendKeys({"M-h"});
  ASSERT_TRUE(tmux.WaitFor("Help for Help...")) << tmux.Capture();
  tmux.SendKeys({"Down", "Down", "Down", "Down"});
  ASSERT_TRUE(tmux.WaitFor("Alphabetical listing of Chipmate message")) << tmux.Capture();
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor("Messages Help Index")) << tmux.Capture();
  ASSERT_TRUE(tmux.WaitFor("< Exit >")) << tmux.Capture();
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor("Chipmate Help")) << tmux.Capture();
  EXPECT_NE(tmux.Capture().find("socket adapter"), std::string::npos) << tmux.Capture();
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitFor("Messages Help Index")) << tmux.Capture();
}
