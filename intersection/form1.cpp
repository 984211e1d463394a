// SPDX-License-Identifier: MIT
#include "form1.h"

#include "calculation.h"

// Ties the window's controls to the calculation. The constructor looks each control up once by its
// name in kProblemInputs, and later access goes through inputs_ by the same index. Vypocet passes
// the texts through ReadProblem and IntersectionReport to the caption.
TForm1 *Form1 = nullptr;

TForm1::TForm1(TComponent *Owner) : TForm(Owner) {
    // Must come first: findChild below can only find controls that setupUi has created.
    setupUi(this);
    for (std::size_t i = 0; i < kInputCount; ++i) {
        const ProblemInput &in = kProblemInputs[i];
        const QString name = QString::fromUtf8(in.control);
        Input &control = inputs_[i];
        if (in.row < 0)
            control.edit = findChild<TEdit *>(name, Qt::FindDirectChildrenOnly);
        else
            control.grid = findChild<TStringGrid *>(name, Qt::FindDirectChildrenOnly);
        // InputText uses grid whenever edit is null, so a missing control has to stop the program
        // here.
        if (!control.edit && !control.grid)
            qFatal("form1.ui has no %s for input %s", in.row < 0 ? "TEdit" : "TStringGrid",
                   in.name);
    }
}

void TForm1::FormCreate(TObject *) {
    // The edit boxes' defaults are form1.ui's; the grids' cells are set here.
    for (std::size_t i = 0; i < kInputCount; ++i)
        if (inputs_[i].grid)
            inputs_[i].grid->Cells[0][kProblemInputs[i].row] = kProblemInputs[i].defaultText;
}

void TForm1::Finish(TObject *) { Close(); }

void TForm1::Vypocet(TObject *) {
    TLine line;
    TSphere sphere;
    ReadProblem(InputTexts(), Application->FormatSettings(), line, sphere);
    StaticText5->Caption = IntersectionReport(sphere, line);
}

String TForm1::InputText(std::size_t i) const {
    const Input &in = inputs_[i];
    // Column first, then row: U.y, input 4, is Cells[0][1] of StringGridU.
    return in.edit ? String(in.edit->Text) : String(in.grid->Cells[0][kProblemInputs[i].row]);
}

ProblemTexts TForm1::InputTexts() const {
    ProblemTexts texts;
    for (std::size_t i = 0; i < kInputCount; ++i)
        texts[i] = InputText(i);
    return texts;
}
