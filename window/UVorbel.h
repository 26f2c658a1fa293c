#pragma once

// The main window: the N and R boxes, the Exit and GO buttons, and the picture
// the GO press draws on the client area.

#include "core/URN.h"
#include "window/Forms.h"
#include "window/GoPress.h"

#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <utility>

class TForm1 final : public TForm, public TPressWindow {
public:
    TForm1();
    ~TForm1() override;

    QPushButton* ExitButton;
    TLabel Label1;
    QLineEdit* NEdit;
    QPushButton* GOButton;
    TLabel Label2;
    QLineEdit* REdit;

    void ExitButtonClick();
    void GOButtonClick();
    void FormCreate();

    // What a press needs of the window.
    void Maximize() override { TForm::Maximize(); }
    void RepaintNow() override { TForm::RepaintNow(); }
    void MarkersDrawn() override { ShowProgress(); }
    int32_t ClientWidth() const override { return TForm::ClientWidth(); }
    int32_t ClientHeight() const override { return TForm::ClientHeight(); }
    int32_t GOButtonHeight() const override { return GOButton->height(); }
    std::string NText() const override { return NEdit->text().toStdString(); }
    std::string RText() const override { return REdit->text().toStdString(); }
    char32_t DecimalSeparator() const override { return TForm::DecimalSeparator(); }
    TColor BtnFace() const override { return TForm::BtnFace(); }
    std::optional<uint64_t> AvailableMemory() const override;
    TCanvas& Canvas() override { return TForm::Canvas(); }

    // Where a press learns how much memory is free: the system, unless a test
    // puts a machine with less memory in its place.
    using TMemorySource = std::function<std::optional<uint64_t>()>;
    void SetMemorySource(TMemorySource Source) { FMemorySource = std::move(Source); }

protected:
    void FormClose() override;

private:
    TMemorySource FMemorySource;
};

// The one generator: created and seeded by FormCreate, freed by FormClose.
extern TNormalRN* NormalRN;

// The window font's family as designed; where it is missing, free fonts drawn
// to the same widths stand in for it.
inline constexpr const char* FormFontFamily = "ＭＳ Ｐゴシック";
