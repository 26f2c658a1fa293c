// The real main window on Qt's offscreen platform: layout, lifecycle, the
// picture it keeps, and every failure reaching its error display.

#include "rtl/Text.h"
#include "window/Forms.h"
#include "window/UVorbel.h"

#include "Pixels.h"
#include "RecordedForm.h"

#include <gtest/gtest.h>

#include <ostream>

#include <QApplication>
#include <QBackingStore>
#include <QCoreApplication>
#include <QFontInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

#include <string>
#include <utility>
#include <vector>

namespace {

// The caption an error box must carry, worked out from the test binary's own path in the same way
// the window works out its title.
std::string ExecutableTitle() {
    return ApplicationTitle(QCoreApplication::applicationFilePath().toStdString());
}

TEST(Form1, OpensWithTheDesignedLayout) {
    TForm1 Form;
    EXPECT_EQ(Form.windowTitle(), QStringLiteral("No Correlation"));
    EXPECT_EQ(Form.ClientWidth(), 529);
    EXPECT_EQ(Form.ClientHeight(), 201);

    struct TControl {
        QWidget* Widget;
        QRect Geometry;
        QString Text;
    };
    const std::vector<TControl> Controls = {
        {Form.ExitButton, QRect(0, 0, 75, 25), QStringLiteral("Exit")},
        {Form.GOButton, QRect(80, 0, 75, 25), QStringLiteral("GO")},
        {Form.NEdit, QRect(208, 0, 57, 24), QStringLiteral("5")},
        {Form.REdit, QRect(328, 0, 81, 24), QStringLiteral("0.0")},
    };
    for (const TControl& C : Controls) {
        EXPECT_EQ(C.Widget->geometry(), C.Geometry) << C.Text.toStdString();
        const auto* Button = qobject_cast<QPushButton*>(C.Widget);
        const auto* Edit = qobject_cast<QLineEdit*>(C.Widget);
        // Every control in the list is either a push button or a line edit, so when the first cast
        // fails the second one succeeds.
        EXPECT_EQ(Button ? Button->text() : Edit->text(), C.Text);
    }
    EXPECT_EQ((std::pair{Form.Label1.Left, Form.Label1.Top}), (std::pair{176, 0}));
    EXPECT_EQ((std::pair{Form.Label2.Left, Form.Label2.Top}), (std::pair{296, 0}));
    EXPECT_EQ(std::string(Form.Label1.Caption), "N =");
    EXPECT_EQ(std::string(Form.Label2.Caption), "R =");

    // Tab order: Exit, N, GO, R, and round again.
    std::vector<QWidget*> Chain;
    // Each step skips widgets that take no focus, such as labels, but stops at ExitButton so that
    // the walk cannot run past the start. Four steps record the cycle, which must be Exit, N, GO,
    // R.
    QWidget* W = Form.ExitButton;
    for (int I = 0; I < 4; ++I) {
        Chain.push_back(W);
        W = W->nextInFocusChain();
        while (W != Form.ExitButton && W->focusPolicy() == Qt::NoFocus)
            W = W->nextInFocusChain();
    }
    EXPECT_EQ(Chain,
              (std::vector<QWidget*>{Form.ExitButton, Form.NEdit, Form.GOButton, Form.REdit}));
}

TEST(Form1, LabelsArePaintedIntoThePicture) {
    TForm1 Form;
    // Some ink inside each label's box, none between the two labels' boxes.
    const QImage Label1 = Form.Image().copy(176, 0, 28, 19);
    const QImage Label2 = Form.Image().copy(296, 0, 28, 19);
    const QImage Between = Form.Image().copy(270, 0, 24, 19);
    const QRgb Face = ToQColor(Form.BtnFace()).rgb();
    // Fewer than 28 * 19 = 532 face-coloured pixels means at least one pixel of text was drawn.
    EXPECT_LT(CountOf(Label1, Face), 28 * 19);
    EXPECT_LT(CountOf(Label2, Face), 28 * 19);
    EXPECT_EQ(CountOf(Between, Face), 24 * 19);
}

TEST(Form1, LabelsLeaveTheCanvasAsTheFirstPressFindsIt) {
    TForm1 Form;
    const TCanvas& Canvas = Form.Canvas();
    // The press starts drawing with whatever the canvas holds, so painting the labels must leave
    // these settings behind: a black pen one pixel wide, a solid white brush and a font of height
    // -16.
    EXPECT_EQ(Canvas.Pen.Color, clBlack);
    EXPECT_EQ(Canvas.Pen.Width, 1);
    EXPECT_EQ(Canvas.Brush.Style, TBrushStyle::bsSolid);
    EXPECT_EQ(Canvas.Brush.Color, clWhite);
    EXPECT_EQ(Canvas.Font.Height, -16);
}

TEST(Form1, FontIsTheDesignedOneOrAFreeStandIn) {
    TForm1 Form;
    const QString Family = QFontInfo(Form.font()).family();
    EXPECT_TRUE(Family == QString::fromUtf8(FormFontFamily) || Family == QStringLiteral("Monapo") ||
                Family == QStringLiteral("IPAPGothic"))
        << Family.toStdString();
    // 16 pixels, to match the canvas font height of -16 checked above.
    EXPECT_EQ(Form.font().pixelSize(), 16);
}

// Both ways of closing are tried on a fresh window each time. The first number drawn is compared
// with that of a generator just given Init, which shows that creating the window seeded it.
TEST(Form1, GeneratorLivesFromCreationToClose) {
    for (const bool ByExitButton : {true, false}) {
        TForm1 Form;
        Form.show();
        ASSERT_NE(NormalRN, nullptr);
        TNormalRN Fresh;
        Fresh.Init();
        EXPECT_EQ(NormalRN->Uniform(), Fresh.Uniform()) << "seeded by Init";
        if (ByExitButton)
            Form.ExitButton->click();
        else
            Form.close(); // the close box and Alt+F4 end here too
        EXPECT_EQ(NormalRN, nullptr);
        EXPECT_FALSE(Form.isVisible());
    }
}

TEST(Form1, PressMaximizesAndDrawsAtTheNewSize) {
    TRecordedForm F;
    F.Press("5", "0.0");
    ASSERT_TRUE(F.Shown.empty()) << F.Shown[0];
    EXPECT_TRUE(F.Form.windowState().testFlag(Qt::WindowMaximized));
    EXPECT_EQ(F.Form.frameGeometry().size(), F.Form.screen()->availableSize());
    // The plot area reaches the bottom-right corner of the maximized window.
    EXPECT_EQ(F.Form.Image().pixel(F.Form.width() - 1, F.Form.height() - 1), 0xFFFFFFFF);
    EXPECT_GT(CountOf(F.Form.Image(), Red), 0);
}

TEST(Form1, RepaintShowsThePictureAgain) {
    TRecordedForm F;
    F.Press("5", "0.0");
    ASSERT_TRUE(F.Shown.empty());
    F.Form.hide();
    F.Form.show();
    F.Form.repaint();
    const QImage OnScreen = F.Form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Only the part below y 25 is compared; the top 25 rows hold the buttons and edit boxes, which
    // paint themselves.
    const QImage Picture = F.Form.Image().copy(0, 25, F.Form.width(), F.Form.height() - 25);
    EXPECT_EQ(OnScreen.copy(0, 25, F.Form.width(), F.Form.height() - 25), Picture);
    EXPECT_GT(CountOf(Picture, Red), 0);
}

TEST(Form1, ScreenRepaintCopiesThePictureAroundTheControls) {
    TRecordedForm F;
    F.Press("5", "0.0");
    ASSERT_TRUE(F.Shown.empty());
    QApplication::processEvents();
    QBackingStore* Store = F.Form.backingStore();
    ASSERT_NE(Store, nullptr);
    // The cast below is valid only while the backing store paints into a QImage, as it does on the
    // offscreen platform.
    ASSERT_EQ(Store->paintDevice()->devType(), QInternal::Image);
    auto& Screen = *static_cast<QImage*>(Store->paintDevice());
    const int W = F.Form.width();
    const int H = F.Form.height();
    ASSERT_GT(CountOf(F.Form.Image().copy(0, 25, W, H - 25), Red), 0);

    // Spoil the screen's copy; a repaint of the picture must bring it back
    // everywhere but under the buttons and edit boxes, which it must not paint
    // over (under them the picture is plain window colour).
    const QRgb Green = QColor(Qt::green).rgb();
    Screen.fill(Green);
    F.Form.RepaintPicture();
    const QImage Shown = Screen.convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(Shown.copy(0, 25, W, H - 25), F.Form.Image().copy(0, 25, W, H - 25));
    EXPECT_EQ(Shown.copy(176, 0, 28, 19), F.Form.Image().copy(176, 0, 28, 19)) << "label N =";
    for (const QWidget* Control :
         {static_cast<QWidget*>(F.Form.ExitButton), static_cast<QWidget*>(F.Form.GOButton),
          static_cast<QWidget*>(F.Form.NEdit), static_cast<QWidget*>(F.Form.REdit)}) {
        const QRect Box = Control->geometry();
        // Left green, or painted by the control itself; never the picture.
        EXPECT_NE(Shown.copy(Box), F.Form.Image().copy(Box))
            << Box.x() << "," << Box.y() << " " << CountOf(Shown.copy(Box), Green);
    }
}

TEST(Form1, GrowingKeepsThePictureAndFillsTheNewAreaWithTheWindowColour) {
    TForm1 Form;
    Form.show();
    // The designed client area is 529 by 201, so growing to 700 by 300 adds a strip 171 wide on
    // the right and a band 99 tall along the bottom, and both must be entirely window colour.
    const QImage Before = Form.Image().copy(0, 0, 529, 201);
    Form.resize(700, 300);
    QCoreApplication::processEvents();
    ASSERT_GE(Form.Image().width(), 700);
    ASSERT_GE(Form.Image().height(), 300);
    EXPECT_EQ(Form.Image().copy(0, 0, 529, 201), Before);
    const QRgb Face = ToQColor(Form.BtnFace()).rgb();
    EXPECT_EQ(CountOf(Form.Image().copy(529, 0, 171, 300), Face), 171 * 300);
    EXPECT_EQ(CountOf(Form.Image().copy(0, 201, 700, 99), Face), 700 * 99);
}

struct TFormErrorCase {
    const char* Name;
    const char* N;
    const char* R;
    const char* Text;
};

class Form1Error : public ::testing::TestWithParam<TFormErrorCase> {};
// Names the case in test listings instead of dumping its bytes.
void PrintTo(const TFormErrorCase& Case, std::ostream* Os) {
    *Os << Case.Name;
}

// After the error box, a valid press must add no further message and must draw red points, showing
// the failure left the window able to take the next press.
TEST_P(Form1Error, ShowsTheBoxAndTakesTheNextPress) {
    const TFormErrorCase& C = GetParam();
    TRecordedForm F;
    F.Press(C.N, C.R);
    ASSERT_EQ(F.Shown.size(), 1u);
    EXPECT_EQ(F.Captions[0], ExecutableTitle());
    EXPECT_EQ(F.Shown[0], C.Text);
    F.Press("5", "0.0");
    EXPECT_EQ(F.Shown.size(), 1u);
    EXPECT_GT(CountOf(F.Form.Image(), Red), 0);
}

const TFormErrorCase FormErrorCases[] = {
    {"NotAnInteger", "abc", "0.0", "'abc' は整数ではありません."},
    {"NegativeSize", "-2", "0.0", "範囲チェックエラー."},
    {"SizeOverflows32Bits", "2147483647", "0.0", "範囲チェックエラー."},
    // 32 GiB beyond any free memory the tests run with.
    {"SampleLargerThanMemory", "2147483646", "0.0", "メモリが足りません."},
    {"NotANumber", "5", "1,5", "'1,5' は浮動小数点数ではありません."},
    {"RNotValid", "5", "1.5", "The value of R is not valid."},
    {"TooFewPoints", "1", "0.0", "不正な浮動小数点数演算命令."},
};

INSTANTIATE_TEST_SUITE_P(Rows, Form1Error, ::testing::ValuesIn(FormErrorCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(Form1, ErrorShowsAModalCriticalBoxOwnedByTheWindow) {
    TForm1 Form;
    Form.show();
    Form.REdit->setText(QStringLiteral("1.5"));
    Form.GOButton->click();
    // Waits until the press has ended, by which time the box is open; the test then reads it back
    // through the active modal widget.
    ASSERT_TRUE(WaitForPressEnd(Form));
    auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(Box, nullptr);
    EXPECT_TRUE(Box->isVisible());
    EXPECT_EQ(Box->windowTitle().toStdString(), ExecutableTitle());
    EXPECT_EQ(Box->text(), QStringLiteral("The value of R is not valid."));
    EXPECT_EQ(Box->icon(), QMessageBox::Critical);
    EXPECT_EQ(Box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_TRUE(Box->isModal());
    EXPECT_EQ(Box->parentWidget(), &Form);
    // OK closes it, and the window takes the next press.
    const QPointer<QMessageBox> Watched(Box);
    Box->button(QMessageBox::Ok)->click();
    // Deferred deletes are flushed so that a box scheduled for deletion is actually gone before
    // the QPointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Watched.isNull());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(Form.GOButton->isEnabled());
}

TEST(DecimalSeparator, OneCharacterOrAFullStop) {
    // One character comes back as it is. An empty string, two characters, or a lone high surrogate
    // (0xD800), which is not a whole character, each fall back to a full stop.
    const std::pair<QString, char32_t> Cases[] = {
        {QStringLiteral("."), U'.'},         {QStringLiteral(","), U','},
        {QString(QChar(0x066B)), U'\u066B'}, {QString(), U'.'},
        {QStringLiteral(",,"), U'.'},        {QString(QChar(0xD800)), U'.'},
    };
    for (const auto& [Point, Expected] : Cases)
        EXPECT_EQ(DecimalSeparatorOf(Point), Expected) << Point.toStdString();
}

} // namespace
