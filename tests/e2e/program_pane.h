// The real program run in a tmux pane between two readings of the terminal settings, and the
// check that it gave the terminal back as it found it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "e2e/tmux_session.h"

inline std::string ProgramPath() {
  return std::string(CHIPMATE_BINARY_DIR) + "/chipmate";
}

// The pane reports the exit status and whether the settings came back unchanged; the
// program's process id goes to <dir>/pid. The program writes its setup file into the current
// directory at exit, so it runs in dir. The program is the build's unless another is named.
inline std::string ProgramPaneScript(const std::string& dir, const std::string& environment = "",
                                     const std::string& program = ProgramPath()) {
  return "ulimit -c 0\n"
         "cd " +
         dir +
         "\n"
         "printf 'before-chipmate\\n'\n"
         "s1=$(stty -g)\n"
         "sh -c 'echo $$ > " +
         dir + "/pid; exec env TERM=tmux-256color LC_ALL=C.UTF-8 " + environment + " " + program +
         "'\n"
         "rc=$?\n"
         "s2=$(stty -g)\n"
         "[ \"$s1\" = \"$s2\" ] && same=yes || same=no\n"
         "printf 'after-chipmate rc=%s tty-same=%s\\n' $rc $same\n";
}

inline std::string BuiltPath(const std::string& path) {
  return std::string(CHIPMATE_BINARY_DIR) + "/" + path;
}

// A pane script against the build's emulator: the emulator started in dir with emulatorArgs
// (its process id in dir/emu.pid), COM1 pointed at its pseudo-terminal and CMFILES at the
// build's files, the program run, then `afterProgram` (by default the emulator is ended) and
// the line "after-chipmate".
inline std::string EmulatorPaneScript(const std::string& dir, const std::string& emulatorArgs,
                                      const std::string& afterProgram = "kill $(cat emu.pid)\n") {
  return "cd " + dir + "\n( " + BuiltPath("tools/emulator/cm-emulator") + " " + emulatorArgs +
         " > emu.out & echo $! > emu.pid )\n"
         "for i in $(seq 50); do grep -q PTY emu.out 2>/dev/null && break; sleep 0.1; done\n"
         "export CMCOM1=$(sed -n 's/^PTY //p' emu.out)\n"
         "export CMFILES=" +
         BuiltPath("data/") + "\nenv TERM=tmux-256color LC_ALL=C.UTF-8 " + BuiltPath("chipmate") +
         "\n" + afterProgram + "printf 'after-chipmate\\n'\n";
}

inline void ExpectTerminalGivenBack(TmuxSession& tmux, const std::string& status) {
  ASSERT_TRUE(tmux.WaitFor("after-chipmate rc=" + status + " ")) << tmux.Capture();
  std::string screen = tmux.Capture();
  EXPECT_NE(screen.find("tty-same=yes"), std::string::npos) << screen;
  EXPECT_NE(screen.find("before-chipmate"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("Chipmate 6.10"), std::string::npos) << screen;
  EXPECT_EQ(tmux.Format("#{alternate_on}"), "0");
  EXPECT_EQ(tmux.Format("#{cursor_flag}"), "1");
  EXPECT_EQ(tmux.Format("#{mouse_any_flag}#{mouse_button_flag}#{mouse_sgr_flag}"), "000");
}
