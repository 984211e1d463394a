// SPDX-License-Identifier: MIT
#include "form1.h"

#include "calculation.h"

// Fills the two grids with a starting line and, on request, passes the typed texts through
// ReadProblem and IntersectionReport to the caption of StaticText5.
TForm1 *Form1 = nullptr;

TForm1::TForm1(TComponent *Owner) : TForm(Owner) { setupUi(this); }

void TForm1::FormCreate(TObject *) {
    // The first index is the column, the second the row: x, y and z run down column 0.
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
    ReadProblem(InputTexts(), Application->FormatSettings(), line, sphere);
    StaticText5->Caption = IntersectionReport(sphere, line);
}

ProblemTexts TForm1::InputTexts() const {
    // Must keep the order of the targets in ReadProblem; two swapped texts would still convert,
    // but describe another problem.
    return {StringGridA->Cells[0][0],
            StringGridA->Cells[0][1],
            StringGridA->Cells[0][2],
            StringGridU->Cells[0][0],
            StringGridU->Cells[0][1],
            StringGridU->Cells[0][2],
            EditS1->Text,
            EditS2->Text,
            EditS3->Text,
            EditR->Text};
}
