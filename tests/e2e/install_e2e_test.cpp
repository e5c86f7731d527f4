// The installed program as a user gets it from `make install`: the build installed under a
// scratch prefix, the program started from an empty directory without CMFILES against the
// installed emulator, finding its device file, help and error messages in the installation,
// and writing its setup file where the user works.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "e2e/program_pane.h"
#include "e2e/tmux_session.h"
#include "support/emulator_process.h"

namespace {

namespace fs = std::filesystem;

int Status(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool Executable(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IXUSR) != 0;
}

class InstalledProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Executable(ProgramPath())) GTEST_SKIP() << "no program at " << ProgramPath();
    if (Status("command -v cmake >/dev/null 2>&1") != 0) GTEST_SKIP() << "no cmake";
    prefix = tmux.Dir() + "/prefix";
    work = tmux.Dir() + "/work";
    fs::create_directory(work);
    const std::string log = tmux.Dir() + "/install.log";
    ASSERT_EQ(Status("cmake --install " + tmux_detail::Quote(CHIPMATE_BINARY_DIR) + " --prefix " +
                     tmux_detail::Quote(prefix) + " >" + log + " 2>&1"),
              0)
        << tmux_detail::Run("cat " + log);
  }
  std::string Bin(const std::string& name) const { return prefix + "/bin/" + name; }
  std::string Share() const { return prefix + "/share/chipmate"; }

  TmuxSession tmux;  // its directory holds the prefix and the user's empty directory
  std::string prefix;
  std::string work;
};

TEST_F(InstalledProgram, ProgramsTheirOwnFilesAndManualPagesAreInPlace) {
  EXPECT_TRUE(Executable(Bin("chipmate")));
  EXPECT_TRUE(Executable(Bin("cm-emulator")));
  EXPECT_EQ(tmux_detail::Run(Bin("chipmate") + " --version"), "chipmate 6.10\n");
  EXPECT_EQ(tmux_detail::Run(Bin("cm-emulator") + " --version"), "cm-emulator 6.10\n");

  // Every catalogue source gives one device file; the custom name files come along.
  std::set<std::string> expected = {"CM.ERR", "CM.HLP", "CM.IDX"};
  for (const auto& entry : fs::directory_iterator(fs::path(CHIPMATE_SOURCE_DIR) / "data/devices")) {
    const fs::path& p = entry.path();
    if (p.extension() == ".txt") expected.insert(p.stem().string() + ".DEV");
    if (p.extension() == ".CUS") expected.insert(p.filename().string());
  }
  std::set<std::string> installed;
  for (const auto& entry : fs::directory_iterator(Share())) {
    installed.insert(entry.path().filename().string());
  }
  EXPECT_EQ(installed, expected);

  for (const char* page : {"chipmate.1.gz", "cm-emulator.1.gz"}) {
    EXPECT_TRUE(fs::is_regular_file(prefix + "/share/man/man1/" + page)) << page;
  }
}

// The pages go through the formatter without a warning and carry the usual sections.
TEST_F(InstalledProgram, ManualPagesRenderCleanly) {
  if (Status("command -v groff >/dev/null 2>&1") != 0) GTEST_SKIP() << "groff is not installed";
  for (const char* page : {"chipmate.1.gz", "cm-emulator.1.gz"}) {
    SCOPED_TRACE(page);
    const std::string path = tmux_detail::Quote(prefix + "/share/man/man1/" + page);
    EXPECT_EQ(tmux_detail::Run("gzip -dc " + path + " | groff -man -Tutf8 -ww -z 2>&1"), "");
    const std::string text = tmux_detail::Run("gzip -dc " + path + " | groff -man -Tascii -P-cbou");
    for (const char* section :
         {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXIT STATUS", "EXAMPLES", "SEE ALSO"}) {
      EXPECT_NE(text.find("\n" + std::string(section) + "\n"), std::string::npos) << section;
    }
  }
}

TEST_F(InstalledProgram, StartedFromAnEmptyDirectoryItFindsItsOwnFiles) {
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  EmulatorProcess emulator(Bin("cm-emulator"), {"--type", "5"});
  ASSERT_FALSE(emulator.path.empty()) << emulator.FirstLine();
  const std::string script = "unset CMFILES CMDRIVES\n" +
                             ProgramPaneScript(work, "CMCOM1=" + emulator.path, Bin("chipmate"));
  ASSERT_TRUE(tmux.Start(80, 25, script));
  ASSERT_TRUE(tmux.WaitFor("< F1=Help >")) << tmux.Capture();

  // Without a setup file the start says so; no file of the installation is missing.
  std::string boxes;
  for (int k = 0; k < 5 && tmux.WaitFor("Press Enter to continue", 1.0); ++k) {
    boxes += tmux.Capture();
    tmux.SendKeys({"Enter"});
    tmux.WaitGone("Press Enter to continue", 2.0);
  }
  EXPECT_NE(boxes.find("defaults installed"), std::string::npos) << boxes;
  EXPECT_EQ(boxes.find("CM.ERR"), std::string::npos) << boxes;
  EXPECT_EQ(boxes.find("evice file"), std::string::npos) << boxes;

  // Select Device shows the type's device file and lists its manufacturers.
  tmux.SendKeys({"C-d"});
  ASSERT_TRUE(tmux.WaitFor("Select Device")) << tmux.Capture();
  std::string screen = tmux.Capture();
  EXPECT_NE(screen.find("Device file:  Omnix- Version OMNIX V4.20"), std::string::npos) << screen;
  for (const char* maker : {"ALTERA", "AMD", "AMIC", "ATMEL"}) {
    EXPECT_NE(screen.find(maker), std::string::npos) << maker << "\n" << screen;
  }
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitGone("Select Device")) << tmux.Capture();

  // Help comes from the installed help file and its index.
  tmux.SendKeys({"M-o"});
  ASSERT_TRUE(tmux.WaitFor("Programmer Type...")) << tmux.Capture();
  tmux.SendKeys({"F1"});
  ASSERT_TRUE(tmux.WaitFor("Selects the model of the programmer")) << tmux.Capture();
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitGone("Chipmate Help")) << tmux.Capture();

  tmux.SendKeys({"Escape", "M-x", "Enter"});
  ExpectTerminalGivenBack(tmux, "0");
  EXPECT_TRUE(fs::is_regular_file(work + "/CM.SET"));
  EXPECT_FALSE(fs::exists(Share() + "/CM.SET"));
}

}  // namespace
