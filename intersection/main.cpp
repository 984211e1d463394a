// SPDX-License-Identifier: MIT
#include "form1.h"

int main(int argc, char *argv[]) {
    TApplication app(argc, argv);
    Application->Initialize();
    Application->CreateForm(Form1);
    return Application->Run();
}
