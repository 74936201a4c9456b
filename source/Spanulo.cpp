// Spanulo: days between two dates, and hours, minutes, seconds and milliseconds between two
// times of day.
#include "Forms.h"
#include "Main.h"
#include "Program.h"

int main() {
  return RunProgram([] {
    Application->Initialize();
    Application->CreateForm(Form1);
    Application->Run();
  });
}
