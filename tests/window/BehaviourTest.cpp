// The main window as its users expect it to behave: Enter on a focused button,
// the initial R in the locale's notation, long presses (GO disabled and the
// busy cursor meanwhile, clicks and keys on GO dropped, every way of closing
// stopping the press), and GO maximizing whatever state the window was left
// in.

#include "core/UStat.h"
#include "window/UVorbel.h"

#include "Pixels.h"
#include "RecordedForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

namespace {

// The generator after exactly Presses presses of N points at R from a fresh
// start: a window whose generator is here ran that many presses.
TNormalRN AfterPresses(int Presses, int N, Extended R) {
    TNormalRN Gen;
    Gen.Init();
    for (int P = 0; P < Presses; ++P)
        for (int I = 0; I < N; ++I)
            MakePoint(R, Gen);
    return Gen;
}

bool SameStream(TNormalRN A, TNormalRN B) {
    for (int I = 0; I < 4; ++I)
        if (A.Uniform() != B.Uniform())
            return false;
    return true;
}

void PostClick(QWidget* Widget) {
    const QPointF At(Widget->width() / 2.0, Widget->height() / 2.0);
    const QPointF Global = Widget->mapToGlobal(At);
    QCoreApplication::postEvent(Widget,
                                new QMouseEvent(QEvent::MouseButtonPress, At, Global,
                                                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(Widget,
                                new QMouseEvent(QEvent::MouseButtonRelease, At, Global,
                                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

// A key as the window system sends it, with the text it types.
void PostKey(QWidget* Widget, Qt::Key Key) {
    const QString Text = Key == Qt::Key_Space    ? QStringLiteral(" ")
                         : Key == Qt::Key_Return ? QStringLiteral("\r")
                                                 : QString();
    QCoreApplication::postEvent(Widget, new QKeyEvent(QEvent::KeyPress, Key, Qt::NoModifier, Text));
    QCoreApplication::postEvent(Widget,
                                new QKeyEvent(QEvent::KeyRelease, Key, Qt::NoModifier, Text));
}

// --- Enter on a focused control -----------------------------------------------

enum class TTarget { Exit, GO, N, R };
enum class TOutcome { Closes, Presses, Nothing };

struct TEnterCase {
    const char* Name;
    TTarget Target;
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    TOutcome Outcome;
};

void PrintTo(const TEnterCase& C, std::ostream* Out) {
    *Out << C.Name;
}

class EnterKey : public ::testing::TestWithParam<TEnterCase> {};

TEST_P(EnterKey, ClicksAFocusedButtonOnly) {
    const TEnterCase& C = GetParam();
    TRecordedForm F;
    QWidget* const Targets[] = {F.Form.ExitButton, F.Form.GOButton, F.Form.NEdit, F.Form.REdit};
    QWidget* const Target = Targets[static_cast<int>(C.Target)];
    Target->setFocus();
    const QImage Before = F.Form.Image();
    QKeyEvent Press(QEvent::KeyPress, C.Key, C.Modifiers);
    QKeyEvent Release(QEvent::KeyRelease, C.Key, C.Modifiers);
    QApplication::sendEvent(Target, &Press);
    QApplication::sendEvent(Target, &Release);
    if (F.Form.Pressing())
        F.Ended();
    QApplication::processEvents();
    ASSERT_TRUE(F.Shown.empty()) << F.Shown.front();
    switch (C.Outcome) {
    case TOutcome::Closes:
        EXPECT_FALSE(F.Form.isVisible());
        EXPECT_EQ(NormalRN, nullptr);
        break;
    case TOutcome::Presses:
        EXPECT_TRUE(F.Form.isVisible());
        EXPECT_GT(CountOf(F.Form.Image(), Red), 0);
        EXPECT_TRUE(SameStream(*NormalRN, AfterPresses(1, 5, 0.0_x)));
        break;
    case TOutcome::Nothing:
        EXPECT_TRUE(F.Form.isVisible());
        EXPECT_EQ(F.Form.Image(), Before);
        EXPECT_TRUE(SameStream(*NormalRN, AfterPresses(0, 5, 0.0_x)));
        break;
    }
}

const TEnterCase EnterCases[] = {
    {"ReturnOnGO", TTarget::GO, Qt::Key_Return, Qt::NoModifier, TOutcome::Presses},
    {"KeypadEnterOnGO", TTarget::GO, Qt::Key_Enter, Qt::KeypadModifier, TOutcome::Presses},
    {"SpaceOnGO", TTarget::GO, Qt::Key_Space, Qt::NoModifier, TOutcome::Presses},
    {"ReturnOnExit", TTarget::Exit, Qt::Key_Return, Qt::NoModifier, TOutcome::Closes},
    {"CtrlReturnOnGO", TTarget::GO, Qt::Key_Return, Qt::ControlModifier, TOutcome::Nothing},
    {"ReturnInN", TTarget::N, Qt::Key_Return, Qt::NoModifier, TOutcome::Nothing},
    {"ReturnInR", TTarget::R, Qt::Key_Return, Qt::NoModifier, TOutcome::Nothing},
};

INSTANTIATE_TEST_SUITE_P(Window, EnterKey, ::testing::ValuesIn(EnterCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(EnterKey, HeldDownClicksOnce) {
    TRecordedForm F;
    F.Form.GOButton->setFocus();
    for (const bool Repeat : {false, true, true}) {
        QKeyEvent Press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), Repeat);
        QApplication::sendEvent(F.Form.GOButton, &Press);
    }
    F.Ended();
    EXPECT_TRUE(SameStream(*NormalRN, AfterPresses(1, 5, 0.0_x)));
}

// --- The initial R ---------------------------------------------------------------

TEST(Form1, InitialRIsReadByTheFirstPressInTheLocale) {
    // Run once more by the tests with LC_ALL=de_DE.UTF-8 and
    // PVORBEL_EXPECT_SEPARATOR=",", where the box must open with "0,0".
    TRecordedForm F;
    const char32_t Separator = F.Form.DecimalSeparator();
    if (const char* Expected = std::getenv("PVORBEL_EXPECT_SEPARATOR")) {
        ASSERT_EQ(QString::fromUcs4(&Separator, 1), QString::fromUtf8(Expected));
    }
    EXPECT_EQ(F.Form.REdit->text(), "0" + QString::fromUcs4(&Separator, 1) + "0");
    F.Click();
    EXPECT_TRUE(F.Shown.empty()) << F.Shown.front();
    EXPECT_GT(CountOf(F.Form.Image(), Red), 0);
}

// --- Long presses ------------------------------------------------------------------

// Long enough to report progress many times, short enough for a test.
constexpr int LongN = 400000;

TEST(LongPress, DisablesGOAndShowsTheBusyCursorOnlyWhileItRuns) {
    TRecordedForm F;
    F.Press("5", "0.0");
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    F.Form.NEdit->setText(QString::number(LongN));
    F.Form.GOButton->click();
    ASSERT_TRUE(F.Form.Pressing());
    EXPECT_FALSE(F.Form.GOButton->isEnabled());
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    F.Ended();
    EXPECT_TRUE(F.Form.GOButton->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(LongPress, ClicksAndKeysOnGOMeanwhileDoNothing) {
    TRecordedForm F;
    F.Form.GOButton->setFocus();
    F.Form.NEdit->setText(QString::number(LongN));
    F.Form.REdit->setText(QStringLiteral("0.5"));
    F.Form.GOButton->click();
    ASSERT_TRUE(F.Form.Pressing());
    // Keys go where the focus is, as the window system sends them.
    QWidget* const Focus = F.Form.focusWidget() ? F.Form.focusWidget() : &F.Form;
    for (int I = 0; I < 5; ++I)
        PostClick(F.Form.GOButton);
    for (QWidget* Target : {static_cast<QWidget*>(F.Form.GOButton), Focus}) {
        PostKey(Target, Qt::Key_Space);
        PostKey(Target, Qt::Key_Return);
    }
    QCoreApplication::sendPostedEvents();
    ASSERT_TRUE(F.Form.Pressing()) << "the press ended before the input reached the window";
    F.Ended();
    ASSERT_TRUE(F.Shown.empty()) << F.Shown.front();
    EXPECT_TRUE(SameStream(*NormalRN, AfterPresses(1, LongN, 0.5_x))) << "more than one press ran";
    EXPECT_EQ(F.Form.REdit->text(), QStringLiteral("0.5")) << "keys meant for GO reached the R box";
    EXPECT_EQ(F.Form.focusWidget(), F.Form.GOButton) << "the focus did not come back to GO";

    // The same click once the press is over is a press: the count above
    // would have seen a replayed one.
    PostClick(F.Form.GOButton);
    QCoreApplication::sendPostedEvents();
    ASSERT_TRUE(F.Form.Pressing());
    F.Ended();
    EXPECT_TRUE(SameStream(*NormalRN, AfterPresses(2, LongN, 0.5_x)));
}

enum class TCloseRoute { Close, ExitButton, Destroy };

struct TCloseCase {
    const char* Name;
    TCloseRoute Route;
    bool Maximized; // false: asked during the wait for the maximize
};

void PrintTo(const TCloseCase& C, std::ostream* Out) {
    *Out << C.Name;
}

class CloseDuringPress : public ::testing::TestWithParam<TCloseCase> {};

TEST_P(CloseDuringPress, StopsThePressBeforeTheGeneratorGoes) {
    const TCloseCase& C = GetParam();
    auto F = std::make_unique<TRecordedForm>();
    if (C.Maximized)
        F->Press("5", "0.0");
    int Ended = 0;
    QObject::connect(&F->Form, &TForm1::PressEnded, [&Ended] { ++Ended; });
    F->Form.NEdit->setText(QString::number(LongN));
    F->Form.REdit->setText(QStringLiteral("0.5"));
    F->Form.GOButton->click();
    ASSERT_TRUE(F->Form.Pressing());
    ASSERT_EQ(F->Form.Maximizing(), !C.Maximized);
    switch (C.Route) {
    case TCloseRoute::Close:
        F->Form.close(); // as the close box, Alt+F4 or the window manager
        break;
    case TCloseRoute::ExitButton:
        F->Form.ExitButton->click();
        break;
    case TCloseRoute::Destroy:
        F.reset();
        break;
    }
    // Whatever the press or the maximize left queued comes to nothing.
    QEventLoop Wait;
    QTimer::singleShot((C.Maximized ? std::chrono::milliseconds(0) : TForm::MaximizeWait) +
                           std::chrono::milliseconds(100),
                       &Wait, &QEventLoop::quit);
    Wait.exec();
    EXPECT_EQ(Ended, 0);
    if (C.Route == TCloseRoute::Destroy) {
        // Nothing frees the generator but the close; the press stopped at a
        // progress report with the generator where a whole number of marker
        // strides leaves it, short of the whole sample.
        ASSERT_NE(NormalRN, nullptr);
        const int Before = C.Maximized ? 1 : 0;
        TNormalRN Expected = AfterPresses(Before, 5, 0.0_x);
        bool Found = false;
        for (int Drawn = 0; Drawn < LongN && !Found; Drawn += MarkerStride) {
            Found = SameStream(*NormalRN, Expected);
            for (int I = 0; I < MarkerStride; ++I)
                MakePoint(0.5_x, Expected);
        }
        EXPECT_TRUE(Found) << "the press did not stop at a progress report";
        return;
    }
    EXPECT_EQ(NormalRN, nullptr);
    EXPECT_FALSE(F->Form.isVisible());
    EXPECT_FALSE(F->Form.Pressing());
    EXPECT_TRUE(F->Shown.empty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

const TCloseCase CloseCases[] = {
    {"Close", TCloseRoute::Close, true},
    {"ExitButton", TCloseRoute::ExitButton, true},
    {"WindowDeleted", TCloseRoute::Destroy, true},
    {"CloseWhileMaximizing", TCloseRoute::Close, false},
};

INSTANTIATE_TEST_SUITE_P(Window, CloseDuringPress, ::testing::ValuesIn(CloseCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// --- GO maximizes whatever state the window was left in ------------------------------

TEST(Form1, PressMaximizesAMinimizedWindow) {
    TRecordedForm F;
    F.Form.showMinimized();
    QApplication::processEvents();
    F.Press("5", "0.0");
    ASSERT_TRUE(F.Shown.empty()) << F.Shown.front();
    EXPECT_FALSE(F.Form.isMinimized());
    EXPECT_TRUE(F.Form.LooksMaximized());
    EXPECT_EQ(F.Form.frameGeometry().size(), F.Form.screen()->availableSize());
}

} // namespace
