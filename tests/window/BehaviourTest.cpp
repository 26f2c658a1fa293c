// The main window as its users expect it to behave: Enter on a focused button,
// the initial R in the locale's notation, and long presses (the busy cursor,
// input made meanwhile dropped, a close request heard at once), and GO
// maximizing whatever state the window was left in.

#include "core/UStat.h"
#include "window/UVorbel.h"

#include "Pixels.h"
#include "RecordedForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

#include <cstdlib>
#include <functional>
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

// Runs Action once, from inside the next press, as soon as the press lets
// events through.
void DuringThePress(std::function<void()> Action) {
    QTimer::singleShot(0, QCoreApplication::instance(), std::move(Action));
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

void PostKey(QWidget* Widget, Qt::Key Key) {
    QCoreApplication::postEvent(Widget, new QKeyEvent(QEvent::KeyPress, Key, Qt::NoModifier));
    QCoreApplication::postEvent(Widget, new QKeyEvent(QEvent::KeyRelease, Key, Qt::NoModifier));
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
    F.Form.GOButton->click();
    EXPECT_TRUE(F.Shown.empty()) << F.Shown.front();
    EXPECT_GT(CountOf(F.Form.Image(), Red), 0);
}

// --- Long presses ------------------------------------------------------------------

// Long enough to report progress many times, short enough for a test.
constexpr int LongN = 400000;

TEST(LongPress, ShowsTheBusyCursorOnlyWhileItRuns) {
    TRecordedForm F;
    F.Press("5", "0.0"); // maximized already, so that the press itself lets events through
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    bool Seen = false;
    Qt::CursorShape Shape = Qt::ArrowCursor;
    DuringThePress([&] {
        Seen = true;
        if (const QCursor* Cursor = QApplication::overrideCursor())
            Shape = Cursor->shape();
    });
    F.Press(std::to_string(LongN), "0.5");
    ASSERT_TRUE(Seen) << "the press let no events through";
    EXPECT_EQ(Shape, Qt::WaitCursor);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(LongPress, ClicksAndKeysMadeMeanwhileAreDroppedNotReplayed) {
    TRecordedForm F;
    F.Form.GOButton->setFocus();
    F.Form.NEdit->setText(QString::number(LongN));
    F.Form.REdit->setText(QStringLiteral("0.5"));
    bool Seen = false;
    DuringThePress([&] {
        Seen = true;
        for (int I = 0; I < 5; ++I)
            PostClick(F.Form.GOButton);
        PostKey(F.Form.GOButton, Qt::Key_Space);
        PostKey(F.Form.GOButton, Qt::Key_Return);
        PostKey(F.Form.NEdit, Qt::Key_1);
    });
    F.Form.GOButton->click();
    for (int I = 0; I < 5; ++I)
        QApplication::processEvents();
    ASSERT_TRUE(Seen) << "the press let no events through";
    ASSERT_TRUE(F.Shown.empty()) << F.Shown.front();
    EXPECT_TRUE(SameStream(*NormalRN, AfterPresses(1, LongN, 0.5_x))) << "more than one press ran";
    EXPECT_EQ(F.Form.NEdit->text(), QString::number(LongN)) << "a key reached the N box";

    // The same click once the press is over is a press: the count above
    // would have seen a replayed one.
    PostClick(F.Form.GOButton);
    QApplication::processEvents();
    EXPECT_TRUE(SameStream(*NormalRN, AfterPresses(2, LongN, 0.5_x)));
}

TEST(LongPress, CloseRequestStopsItAndClosesTheWindowAfter) {
    TRecordedForm F;
    F.Press("5", "0.0");
    bool Seen = false;
    bool StillOpen = false;
    DuringThePress([&] {
        Seen = true;
        F.Form.close(); // as the close box, Alt+F4 or the window manager
        StillOpen = F.Form.isVisible() && NormalRN != nullptr;
    });
    F.Press(std::to_string(LongN), "0.5");
    ASSERT_TRUE(Seen) << "the press let no events through";
    EXPECT_TRUE(StillOpen) << "the generator was freed under the running press";
    EXPECT_FALSE(F.Form.isVisible());
    EXPECT_EQ(NormalRN, nullptr);
    EXPECT_TRUE(F.Shown.empty());
    // The press stopped among its markers: neither the line nor the new
    // coefficients were drawn.
    EXPECT_EQ(CountOf(F.Form.Image(), Red), 0);
}

// --- GO maximizes whatever state the window was left in ------------------------------

TEST(Form1, PressMaximizesAMinimizedWindow) {
    TRecordedForm F;
    F.Form.showMinimized();
    QApplication::processEvents();
    F.Press("5", "0.0");
    EXPECT_FALSE(F.Form.isMinimized());
    EXPECT_TRUE(F.Form.LooksMaximized());
    EXPECT_EQ(F.Form.frameGeometry().size(), F.Form.screen()->availableSize());
}

} // namespace
