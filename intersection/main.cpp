// SPDX-License-Identifier: MIT
#include "form1.h"
#include "program.h"

// Starts the program: constructs the TProgram before using Application, sets Form1 through
// CreateForm, and returns the result of Run as exit code.
int main(int argc, char *argv[]) {
    vcl::TProgram program(argc, argv,
                          {"Sferon", PROGRAM_ID, PROGRAM_VERSION,
                           "Finds where a straight line meets a sphere, in a window with Czech "
                           "captions."});
    Application->Initialize();
    Application->CreateForm(Form1);
    return Application->Run();
}
