// SPDX-License-Identifier: MIT
#include "form1.h"
#include "program.h"

// Sets up the program object, which lives until Run returns, creates the form, and hands Run's
// result back as exit code.
int main(int argc, char *argv[]) {
    vcl::TProgram program(argc, argv,
                          {"Vektum", PROGRAM_ID, PROGRAM_VERSION,
                           "Shows two vectors and their sum, in a window with Czech captions."});
    Application->Initialize();
    Application->CreateForm(Form1); // runs Nastaveni
    return Application->Run();
}
