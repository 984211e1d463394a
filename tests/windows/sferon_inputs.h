// SPDX-License-Identifier: MIT
#pragma once

// The intersection window's ten inputs, in its reading order (A.x A.y A.z, U.x U.y U.z,
// S.x S.y S.z, R), and its result line.

#include "form1.h"

#include <QStringList>

inline void SetInputs(const QStringList &v) {
    for (int row = 0; row < 3; ++row) {
        Form1->StringGridA->Cells[0][row] = v[row].toStdString();
        Form1->StringGridU->Cells[0][row] = v[3 + row].toStdString();
    }
    Form1->EditS1->Text = v[6].toStdString();
    Form1->EditS2->Text = v[7].toStdString();
    Form1->EditS3->Text = v[8].toStdString();
    Form1->EditR->Text = v[9].toStdString();
}

inline QStringList Inputs() {
    QStringList v;
    for (TStringGrid *grid : {Form1->StringGridA, Form1->StringGridU})
        for (int row = 0; row < 3; ++row)
            v << QString::fromStdString(grid->Cells[0][row]);
    for (TEdit *edit : {Form1->EditS1, Form1->EditS2, Form1->EditS3, Form1->EditR})
        v << edit->text();
    return v;
}

inline QString Result() { return QString::fromStdString(Form1->StaticText5->Caption); }
