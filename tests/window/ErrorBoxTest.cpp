// The error box against direction controls typed into N or R: whatever was
// typed, the message's own words read left to right as Qt lays the box's
// text out, and Ctrl+C still copies the message exactly as it was raised.

#include "window/ErrorBox.h"

#include "rtl/Convert.h"
#include "rtl/Exception.h"
#include "rtl/Text.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QTextLayout>
#include <QTextLine>
#include <QTextOption>

#include <string>
#include <vector>

namespace {

// The error box's text for what was typed into N or into R.
std::string BoxTextFor(bool IntoN, const std::string& Typed) {
    try {
        if (IntoN)
            StrToInt(Typed);
        else
            StrToFloat(Typed);
    } catch (const Exception& E) {
        return ErrorBoxText(E.Message());
    }
    ADD_FAILURE() << "no error for '" << Typed << "'";
    return {};
}

// The x of each character of Text from position From on, as Qt lays it out
// in Label's font and direction on one line.
std::vector<qreal> CaretsFrom(const QLabel& Label, const QString& Text, qsizetype From) {
    QTextLayout Layout(Text, Label.font());
    QTextOption Option;
    Option.setTextDirection(Label.layoutDirection());
    Option.setWrapMode(QTextOption::NoWrap);
    Layout.setTextOption(Option);
    Layout.beginLayout();
    QTextLine Line = Layout.createLine();
    Layout.endLayout();
    std::vector<qreal> X;
    for (qsizetype I = From; I < Text.size(); ++I)
        X.push_back(Line.cursorToX(static_cast<int>(I)));
    return X;
}

TEST(ErrorBox, TypedDirectionControlsCannotReorderTheMessage) {
    const struct {
        const char* Name;
        std::string Typed;
    } Cases[] = {
        {"RightToLeftOverride", "\u202e0.5"},
        {"RightToLeftEmbedding", "\u202b0.5"},
        {"LeftToRightIsolate", "\u20660.5"},
        // A lone PDI would close the quoted text's isolate and free the
        // override after it.
        {"LonePopDirectionalIsolate", "\u2069\u202e0.5"},
        {"RightToLeftText", "\u05d0\u05d1 0.5"},
    };
    for (const bool IntoN : {true, false}) {
        for (const auto& C : Cases) {
            const std::string Name = std::string(IntoN ? "N: " : "R: ") + C.Name;
            const std::string Text = BoxTextFor(IntoN, C.Typed);
            TErrorBox Box(QStringLiteral("Pvorbel"), QString::fromStdString(Text), nullptr);
            const auto* Label = Box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(Label, nullptr);
            const QString Shown = Label->text();
            // From the closing quote to the full stop.
            const QString Tail =
                QString::fromStdString(std::string(IntoN ? NotAnIntegerTail : NotAFloatTail) + ".");
            ASSERT_TRUE(Shown.endsWith(Tail)) << Name;
            const std::vector<qreal> X = CaretsFrom(*Label, Shown, Shown.size() - Tail.size());
            for (size_t I = 1; I < X.size(); ++I)
                EXPECT_LT(X[I - 1], X[I]) << Name << ": character " << I << " of the tail stands "
                                          << "left of the one before";

            QKeyEvent Copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
            QApplication::sendEvent(&Box, &Copy);
            EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), Text) << Name;
        }
    }
}

} // namespace
