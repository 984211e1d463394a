// SPDX-License-Identifier: MIT
#include "form1.h"

#include "calculation.h"

TForm1 *Form1 = nullptr;

TForm1::TForm1(TComponent *Owner) : TForm(Owner) { setupUi(this); }

void TForm1::FormCreate(TObject *) {
    StringGridA->Cells[0][0] = "3";
    StringGridA->Cells[0][1] = "2";
    StringGridA->Cells[0][2] = "1";
    StringGridU->Cells[0][0] = "1";
    StringGridU->Cells[0][1] = "2";
    StringGridU->Cells[0][2] = "3";
}

void TForm1::Finish(TObject *) { Close(); }

void TForm1::Vypocet(TObject *) {
    TLine line;
    TSphere sphere;
    ReadProblem([this](int i) { return InputText(i); }, Application->FormatSettings(), line,
                sphere);
    StaticText5->Caption = IntersectionReport(sphere, line);
}

String TForm1::InputText(int i) const {
    if (i < 3)
        return StringGridA->Cells[0][i];
    if (i < 6)
        return StringGridU->Cells[0][i - 3];
    const TEdit *const sphere[] = {EditS1, EditS2, EditS3, EditR};
    return sphere[i - 6]->Text;
}
