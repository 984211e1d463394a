// SPDX-License-Identifier: MIT
#pragma once

// The vector-sum window. Nastaveni (OnCreate) sets the program's vectors u and v and shows
// them with the three headings; "Výpočet" runs Vypocet, which adds them into w and shows w.
// The grids are for display only. An error in either handler reaches the application's error
// report through the stand-in's dispatch point; the window carries on.

#include "vcl.h"

#include "tvector3.h"
#include "ui_form1.h"

class TForm1 : public TForm, public Ui::TForm1 {
    Q_OBJECT
public:
    explicit TForm1(TComponent *Owner = nullptr);

    // Published handlers, bound by name in form1.ui.
    void Nastaveni(TObject *Sender);
    void Vypocet(TObject *Sender);
    static constexpr THandler Published[] = {
        VCL_PUBLISHED(TForm1, Nastaveni),
        VCL_PUBLISHED(TForm1, Vypocet),
    };
};

extern TForm1 *Form1;

// The program's vectors, held for its lifetime outside the window: w = u + v.
extern TVector3 u, v, w;
