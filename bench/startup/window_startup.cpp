// SPDX-License-Identifier: MIT
// A program's main as shipped (<folder>/main.cpp of data/programs), built against that
// program's window library, plus the probe that ends it after the first painted frame.
#include "form1.h"
#include "program.h"

#include "first_frame.h"

int main(int argc, char *argv[]) {
    vcl::TProgram program(argc, argv, {PROGRAM_NAME, PROGRAM_ID, "", ""});
    Application->Initialize();
    Application->CreateForm(Form1);
    FirstFrameProbe probe(Form1);
    return Application->Run();
}
