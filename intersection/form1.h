// SPDX-License-Identifier: MIT
#pragma once

// The intersection window. The user types the line (point A in StringGridA, direction U in
// StringGridU) and the sphere (centre in EditS1..3, radius in EditR); "Výpočet" runs Vypocet,
// which reads the inputs (kProblemInputs in calculation.h) in their order, asks the solver and
// writes the result line StaticText5. Any error leaves Vypocet at once and reaches the
// application's error report; the window keeps what it showed.

#include "calculation.h"
#include "vcl.h"

#include "ui_form1.h"

class TForm1 : public TForm, public Ui::TForm1 {
    Q_OBJECT
public:
    explicit TForm1(TComponent *Owner = nullptr);

    // Published handlers, bound by name in form1.ui.
    void FormCreate(TObject *Sender);
    void Finish(TObject *Sender);
    void Vypocet(TObject *Sender);
    static constexpr THandler Published[] = {
        VCL_PUBLISHED(TForm1, FormCreate),
        VCL_PUBLISHED(TForm1, Finish),
        VCL_PUBLISHED(TForm1, Vypocet),
    };

    // Input i of kProblemInputs: its control, one of them non-null, and its text.
    struct Input {
        TStringGrid *grid = nullptr; // holding it in row kProblemInputs[i].row
        TEdit *edit = nullptr;
    };
    const Input &InputControl(std::size_t i) const { return inputs_[i]; }
    String InputText(std::size_t i) const;
    // The inputs' texts in reading order.
    ProblemTexts InputTexts() const;

private:
    std::array<Input, kInputCount> inputs_;
};

extern TForm1 *Form1;
