// The share directory of an installation: beside the executable when that installation has
// one, else the directory the program was built for.
#include "platform/install_location.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

class InstallLocation : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/chipmate-install-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    fs::create_directories(root + "/bin");
  }
  void TearDown() override { fs::remove_all(root); }
  std::string root;
};

TEST_F(InstallLocation, TheShareDirectoryBesideTheExecutableComesFirst) {
  fs::create_directories(root + "/share/chipmate");
  struct Case {
    std::string executableDirectory;
    std::string beside;
    std::string found;
  } cases[] = {
      {root + "/bin", "../share/chipmate", root + "/share/chipmate"},
      {root + "/bin/", "../share/chipmate/", root + "/share/chipmate"},
      {root + "/./bin", "../share/./chipmate", root + "/share/chipmate"},
      {root + "/bin", "../share/missing", "/built/for"},  // this installation has none
      {"bin", "../share/chipmate", "/built/for"},         // only an absolute place counts
      {"", "../share/chipmate", "/built/for"},            // the system did not say
      {root + "/bin", "", "/built/for"},                  // no relative place built in
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.executableDirectory + " + " + c.beside);
    EXPECT_EQ(InstalledDataDirectory(c.executableDirectory, c.beside, "/built/for"), c.found);
  }
}

TEST_F(InstallLocation, AFileOfThatNameIsNotADirectory) {
  fs::create_directories(root + "/share");
  FILE* f = fopen((root + "/share/chipmate").c_str(), "w");
  ASSERT_NE(f, nullptr);
  fclose(f);
  EXPECT_EQ(InstalledDataDirectory(root + "/bin", "../share/chipmate", "/built/for"), "/built/for");
}

TEST(ExecutableDirectory, IsTheDirectoryOfTheRunningProgram) {
  // The test program runs from the build directory.
  EXPECT_EQ(fs::canonical(ExecutableDirectory()), fs::canonical(CHIPMATE_BINARY_DIR));
}

}  // namespace
