// Chipmate: drives device programmers in their remote-control mode from a text-mode UI.
#include <cstdio>

int main() {
  std::puts("Chipmate PC/Programmer Interface Software - Version 6.10");
  return 0;
}
