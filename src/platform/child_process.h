// Child programs on the user's terminal: the program file run as it is (no shell between),
// in front on the terminal in a process group of its own, and the terminal taken back after.
#pragma once

#include <string>

struct ChildRun {
  bool started = false;  // false: the program could not be run at all
  int error = 0;         // then the DOS file error code saying why
  int exitStatus = 0;    // as waitpid() reported it
};

// Runs the file at hostPath with no arguments and waits until it ends. It runs in a process
// group of its own, in front on the terminal terminalFd (-1: none), so Ctrl-C, Ctrl-\ and
// Ctrl-Z reach it and not this program; a child stopped by Ctrl-Z is continued at once. It
// inherits no descriptor beyond 0, 1 and 2, the default signal handling, and the environment
// with CHIPMATE_SHELL=1 added. This program's group is put back in front afterwards, even
// when the child left another group there.
ChildRun RunChildProgram(const std::string& hostPath, int terminalFd);

// The user's shell: $SHELL, or /bin/sh when it is unset or empty.
std::string UserShellPath();
