// SPDX-License-Identifier: MIT
#include "form1.h"

#include "solver.h"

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
    const TFormatSettings &fs = Application->FormatSettings();
    // Each value is converted before the next is read: the first bad one is the one reported.
    TLine line;
    line.A.x = StrToFloat(StringGridA->Cells[0][0], fs);
    line.A.y = StrToFloat(StringGridA->Cells[0][1], fs);
    line.A.z = StrToFloat(StringGridA->Cells[0][2], fs);
    line.U.x = StrToFloat(StringGridU->Cells[0][0], fs);
    line.U.y = StrToFloat(StringGridU->Cells[0][1], fs);
    line.U.z = StrToFloat(StringGridU->Cells[0][2], fs);
    TSphere sphere;
    sphere.S.x = StrToFloat(EditS1->Text, fs);
    sphere.S.y = StrToFloat(EditS2->Text, fs);
    sphere.S.z = StrToFloat(EditS3->Text, fs);
    sphere.R = StrToFloat(EditR->Text, fs);

    TVector3 P1, P2;
    if (!IntersectLineSphere(sphere, line, P1, P2)) {
        StaticText5->Caption = "Pruseciky nenalezeny";
        return;
    }
    auto f = [](double v) { return FloatToFixed(v, 5, 3); };
    StaticText5->Caption = "Pruseciky [" + f(P1.x) + ";" + f(P1.y) + ";" + f(P1.z) + "]; [" +
                           f(P2.x) + ";" + f(P2.y) + ";" + f(P2.z) + "]";
}
