#pragma once

// The main window: the N and R boxes, the Exit and GO buttons, and the picture
// the GO press draws on the client area.

#include "core/URN.h"
#include "press/Design.h"
#include "press/GoPress.h"
#include "window/Button.h"
#include "window/Forms.h"

#include <QLineEdit>
#include <QPushButton>

#include <memory>

class TForm1 final : public TForm {
public:
    TForm1();
    ~TForm1() override;

    TButton* ExitButton;
    TLabel Label1;
    QLineEdit* NEdit;
    TButton* GOButton;
    TLabel Label2;
    QLineEdit* REdit;

    void ExitButtonClick();
    void GOButtonClick();
    void FormCreate();

    // What a press reads of the window when GO is pressed.
    TPressInput PressInput() const;
    // One press with the given input, as GOButtonClick runs it, the window
    // busy meanwhile: whatever ends it early is shown over the picture drawn
    // so far, and a close asked for meanwhile is carried out after it.
    void RunPress(const TPressInput& Input);

protected:
    void FormClose() override;

private:
    // What a press does to the window, handed to the press.
    class THost final : public TPressHost {
    public:
        explicit THost(TForm1& Form) : F(Form) {}
        void Maximize() override { F.Maximize(); }
        void RepaintNow() override { F.RepaintNow(); }
        bool MarkersDrawn() override;
        int32_t ClientWidth() const override { return F.ClientWidth(); }
        int32_t ClientHeight() const override { return F.ClientHeight(); }
        TCanvas& Canvas() override { return F.Canvas(); }

    private:
        TForm1& F;
    };
    THost FHost{*this};
};

// The one generator: created and seeded by FormCreate, freed by FormClose.
extern std::unique_ptr<TNormalRN> NormalRN;

// The window font's family as designed; where it is missing, free fonts drawn
// to the same widths stand in for it.
inline constexpr const char* FormFontFamily = "ＭＳ Ｐゴシック";
