#pragma once

// The real main window, shown, with its errors recorded instead of shown in a
// box: Shown holds each box's text, Captions its caption.

#include "window/UVorbel.h"

#include "PressWait.h"

#include <gtest/gtest.h>

#include <QString>

#include <string>
#include <vector>

struct TRecordedForm {
    TForm1 Form;
    std::vector<std::string> Shown;
    std::vector<std::string> Captions;

    TRecordedForm() {
        Form.SetErrorDisplay([this](const std::string& Caption, const std::string& Text) {
            Captions.push_back(Caption);
            Shown.push_back(Text);
        });
        Form.show();
    }
    // GO with N and R typed, and back once the press has ended.
    void Press(const std::string& N, const std::string& R) {
        Form.NEdit->setText(QString::fromStdString(N));
        Form.REdit->setText(QString::fromStdString(R));
        Click();
    }
    // GO, and back once the press has ended.
    void Click() {
        Form.GOButton->click();
        Ended();
    }
    // Back once the running press has ended.
    void Ended() {
        if (!WaitForPressEnd(Form))
            ADD_FAILURE() << "the press did not end within a minute";
    }
};
