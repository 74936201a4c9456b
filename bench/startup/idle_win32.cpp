// Keeps a Wine session alive between the benchmark's runs, as a desktop keeps its session:
// without a program running, Wine takes its desktop and service processes down after each
// run and the next one pays for starting them again. Shows no window; killed when done.
#include <windows.h>

int main() {
  Sleep(INFINITE);
  return 0;
}
