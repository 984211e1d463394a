// SPDX-License-Identifier: MIT
#include "form1.h"

#include "addvectors.h"

// Shows vectors kept outside the form in three grids: one handler sets u and v, the other stores
// their sum in w.
TForm1 *Form1 = nullptr;

TVector3 u, v, w;

namespace {

// Components 1..3 of a grid's only row.
void ShowVector(TStringGrid *grid, const TVector3 &vec) {
    const TFormatSettings &fs = Application->FormatSettings();
    // Column comes first in Cells; column 0 is left to the heading.
    grid->Cells[1][0] = FloatToStr(vec.x, fs);
    grid->Cells[2][0] = FloatToStr(vec.y, fs);
    grid->Cells[3][0] = FloatToStr(vec.z, fs);
}

} // namespace

TForm1::TForm1(TComponent *Owner) : TForm(Owner) { setupUi(this); }

void TForm1::Nastaveni(TObject *) {
    u = {3, 2, 1};
    v = {6, 8, 9};
    StringGrid_U->Cells[0][0] = "u=";
    StringGrid_V->Cells[0][0] = "v=";
    StringGrid_W->Cells[0][0] = "w=";
    ShowVector(StringGrid_U, u);
    ShowVector(StringGrid_V, v);
}

void TForm1::Vypocet(TObject *) {
    // With the starting values w becomes 9, 10, 10; if a sum throws, the W grid keeps its old
    // text.
    AddVectors(u, v, w);
    ShowVector(StringGrid_W, w);
}
