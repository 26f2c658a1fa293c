// The real main window against hostile use: huge and malformed N, every kind
// of pasted text, the press errors no ordinary sample reaches, the error box
// with an enormous message, and a thousand presses in one process.

#include "window/ErrorBox.h"
#include "window/Forms.h"
#include "window/UVorbel.h"

#include "Pixels.h"
#include "RecordedForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define PVORBEL_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PVORBEL_UNDER_ASAN 1
#endif
#endif

namespace {

constexpr QRgb Black = 0xFF000000;

const std::string NotAnInteger = "' は整数ではありません.";
const std::string NotANumber = "' は浮動小数点数ではありません.";

double MillisecondsOf(const std::function<void()>& Action) {
    QElapsedTimer Clock;
    Clock.start();
    Action();
    return static_cast<double>(Clock.nsecsElapsed()) / 1e6;
}

// A working press after whatever went before: no message, a new picture, a
// red line in it.
void ExpectNextPressWorks(TRecordedForm& F) {
    const size_t Messages = F.Shown.size();
    const QImage Before = F.Form.Image();
    F.Press("5", "0.0");
    ASSERT_EQ(F.Shown.size(), Messages) << F.Shown.back().substr(0, 200);
    EXPECT_NE(F.Form.Image(), Before);
    EXPECT_GT(CountOf(F.Form.Image(), Red), 0);
}

// --- Huge and malformed N ---------------------------------------------------

struct THostileNCase {
    const char* Name;
    const char* N;
    std::optional<uint64_t> Available; // nothing: the machine's own figure
    const char* Message;
};

void PrintTo(const THostileNCase& C, std::ostream* Out) {
    *Out << C.Name;
}

class HostileN : public ::testing::TestWithParam<THostileNCase> {};

TEST_P(HostileN, GivesItsMessageAtOnceDrawsNothingAndTheNextPressWorks) {
    const THostileNCase& C = GetParam();
    TRecordedForm F;
    F.Press("5", "0.0"); // maximized, so that a press does not wait for it
    ASSERT_TRUE(F.Shown.empty());
    const QImage Before = F.Form.Image();

    F.Form.NEdit->setText(QString::fromUtf8(C.N));
    TPressInput Input = F.Form.PressInput();
    if (C.Available)
        Input.AvailableMemory = C.Available;
    const double Ms = MillisecondsOf([&] {
        F.Form.StartPress(Input);
        F.Ended();
    });
    std::printf("[ time     ] N = %s: message after %.2f ms\n", C.N, Ms);

    ASSERT_EQ(F.Shown, std::vector<std::string>{C.Message});
    EXPECT_EQ(F.Form.Image(), Before);
    ExpectNextPressWorks(F);
}

const THostileNCase HostileNCases[] = {
    {"LargestInteger", "2147483647", std::nullopt, "範囲チェックエラー."},
    // 32 000 000 032 bytes wanted, 8 GiB free.
    {"BillionOnASmallMachine", "1000000000", uint64_t{8} << 30, "メモリが足りません."},
    {"OneByteShort", "1000", uint64_t{32031}, "メモリが足りません."},
    {"MinusTwo", "-2", std::nullopt, "範囲チェックエラー."},
    {"SmallestInteger", "-2147483648", std::nullopt, "範囲チェックエラー."},
    {"HexLargest", "0x7FFFFFFF", std::nullopt, "範囲チェックエラー."},
    {"HexSmallest", "$80000000", std::nullopt, "範囲チェックエラー."},
    {"HexMinusOneMinusOne", "$FFFFFFFE", std::nullopt, "範囲チェックエラー."},
};

INSTANTIATE_TEST_SUITE_P(Window, HostileN, ::testing::ValuesIn(HostileNCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// --- Pasted text ------------------------------------------------------------

enum class TBox { N, R };

struct TPasteCase {
    const char* Name;
    TBox Box;
    std::string Clip;    // UTF-8 bytes on the clipboard, valid or not
    std::string Message; // empty: the press goes through
};

void PrintTo(const TPasteCase& C, std::ostream* Out) {
    *Out << C.Name;
}

class Paste : public ::testing::TestWithParam<TPasteCase> {};

TEST_P(Paste, TheBoxTakesItAllAndThePressGivesOnlyItsMessage) {
    const TPasteCase& C = GetParam();
    TRecordedForm F;
    F.Press("5", "0.0");
    ASSERT_TRUE(F.Shown.empty());
    const QImage Before = F.Form.Image();

    auto* Clip = new QMimeData;
    Clip->setData(QStringLiteral("text/plain"), QByteArray::fromStdString(C.Clip));
    QGuiApplication::clipboard()->setMimeData(Clip);
    QLineEdit* Edit = C.Box == TBox::N ? F.Form.NEdit : F.Form.REdit;
    const double PasteMs = MillisecondsOf([&] {
        Edit->selectAll();
        Edit->paste();
    });
    const double PressMs = MillisecondsOf([&] { F.Click(); });
    std::printf("[ time     ] %s: paste %.1f ms, press %.1f ms\n", C.Name, PasteMs, PressMs);

    if (C.Message.empty()) {
        EXPECT_TRUE(F.Shown.empty()) << F.Shown.front().substr(0, 200);
        EXPECT_NE(F.Form.Image(), Before);
    } else {
        ASSERT_EQ(F.Shown.size(), 1u);
        EXPECT_EQ(F.Shown[0].size(), C.Message.size());
        EXPECT_TRUE(F.Shown[0] == C.Message) << F.Shown[0].substr(0, 200);
        EXPECT_EQ(F.Form.Image(), Before);
    }
    ExpectNextPressWorks(F);
}

const std::string Million5(1000000, '5');

const TPasteCase PasteCases[] = {
    {"MillionDigits", TBox::N, Million5, "'" + Million5 + NotAnInteger},
    {"MillionLetters", TBox::R, std::string(1000000, 'x'),
     "'" + std::string(1000000, 'x') + NotANumber},
    {"MillionLineBreaks", TBox::N, std::string(1000000, '\n'),
     "'" + std::string(1000000, '\n') + NotAnInteger},
    {"ControlCharacters", TBox::N, "5\t\r\n\x01\x1b\x7f", "'5\t\r\n\x01\x1b\x7f" + NotAnInteger},
    {"NulInside", TBox::R,
     std::string("0\0"
                 "5",
                 3),
     "'" +
         std::string("0\0"
                     "5",
                     3) +
         NotANumber},
    {"RightToLeftOverride", TBox::N, "\u202E5", "'\u202E5" + NotAnInteger},
    {"ArabicIndicFive", TBox::N, "٥", "'٥" + NotAnInteger},
    {"HebrewWord", TBox::R, "שלום", "'שלום" + NotANumber},
    // Qt reads the clipboard's bytes as UTF-8 and puts U+FFFD for each bad one.
    {"InvalidUtf8", TBox::N,
     "\xff\xfe"
     "5\xc3",
     "'\uFFFD\uFFFD5\uFFFD" + NotAnInteger},
    {"LooksLikeMarkup", TBox::N, "<b>5</b>", "'<b>5</b>" + NotAnInteger},
    // Long texts that are valid: the press reads them whole.
    {"MillionLeadingSpaces", TBox::N, std::string(1000000, ' ') + "5", ""},
    {"MillionDigitFraction", TBox::R, "0." + std::string(1000000, '0') + "5", ""},
};

INSTANTIATE_TEST_SUITE_P(Window, Paste, ::testing::ValuesIn(PasteCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(Paste, UnpairedSurrogateIsQuotedAsAQuestionMark) {
    // Text from another program can hold half a surrogate pair; UTF-8 cannot
    // carry it, and Qt writes "?" in its place.
    TRecordedForm F;
    QString Clip;
    Clip += QChar(0xD800);
    Clip += QLatin1Char('5');
    QGuiApplication::clipboard()->setText(Clip);
    F.Form.NEdit->selectAll();
    F.Form.NEdit->paste();
    ASSERT_EQ(F.Form.NEdit->text(), Clip);
    F.Click();
    EXPECT_EQ(F.Shown, std::vector<std::string>{"'?5" + NotAnInteger});
    ExpectNextPressWorks(F);
}

// --- Errors no sample from the start-up stream reaches at once -------------

struct TRareErrorCase {
    const char* Name;
    // Brings the window's generator to where the failing sample starts.
    void (*Prepare)(TRecordedForm&);
    const char* N;
    const char* R;
    const char* Message;
};

void PrintTo(const TRareErrorCase& C, std::ostream* Out) {
    *Out << C.Name;
}

class RareError : public ::testing::TestWithParam<TRareErrorCase> {};

TEST_P(RareError, ShowsItsMessageOverAxesMarkersAndCoefficient) {
    const TRareErrorCase& C = GetParam();
    TRecordedForm F;
    C.Prepare(F);
    ASSERT_TRUE(F.Shown.empty()) << F.Shown.front();
    F.Press(C.N, C.R);
    ASSERT_EQ(F.Shown, std::vector<std::string>{C.Message});

    // Drawn by then: the plot area cleared (no line of any press left), the
    // axes crossing at the centre, and the coefficient in the top row.
    const QImage Image = F.Form.Image();
    const int Xc = F.Form.ClientWidth() / 2;
    const int Yc = F.Form.ClientHeight() / 2;
    EXPECT_EQ(CountOf(Image.copy(0, 0, F.Form.ClientWidth(), F.Form.ClientHeight()), Red), 0);
    EXPECT_EQ(Image.pixel(Xc, Yc), Black);
    const QImage Coefficient = Image.copy(Xc, 2, 60, 20);
    EXPECT_LT(CountOf(Coefficient, ToQColor(F.Form.BtnFace()).rgb()), 60 * 20);
    ExpectNextPressWorks(F);
}

const TRareErrorCase RareErrorCases[] = {
    // From the start, 92444 deviates on (one a point at R = 1) leave the
    // stream at two points whose x differ in the fifth digit only: the
    // normal equations are singular to the inversion's tolerance.
    {"InverseFails", [](TRecordedForm& F) { F.Press("92444", "1"); }, "2", "0",
     "Calculation of the inverse matrix failed."},
    // Three points far below the square whose y, at this R, is exactly
    // uncorrelated with x: a = 0 and b = -3.345. The stream passes this
    // state too, after some twelve million deviates; the seed gets there at
    // once.
    {"FlatLineOutsideTheSquare", [](TRecordedForm&) { NormalRN->InitSeed(-2078990091); }, "3",
     "0.547977965748089253543", "0 による浮動小数点数除算."},
};

INSTANTIATE_TEST_SUITE_P(Window, RareError, ::testing::ValuesIn(RareErrorCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// --- The error box with an enormous message ---------------------------------

TEST(ErrorBoxText, LongTextKeepsItsStartAndEnd) {
    const QString Five(QStringLiteral("5"));
    // What was typed is isolated in what is shown, line by line.
    const QString Fsi(QChar(0x2068)), Pdi(QChar(0x2069));
    const QString Line5 = Fsi + Five + Pdi;
    const QString Suffix = QString::fromStdString(NotAnInteger);
    const QString Bold5 = QString::fromUcs4(U"\U0001D7D3"); // one character, two UTF-16 units
    const struct {
        const char* Name;
        QString Text, Shown;
    } Cases[] = {
        {"ShortMessage", QStringLiteral("The value of R is not valid."),
         QStringLiteral("The value of R is not valid.")},
        {"EightyOneCharacters", Five.repeated(81), Five.repeated(81)},
        {"EightyTwoCharacters", Five.repeated(82),
         Five.repeated(40) + QChar(0x2026) + Five.repeated(40)},
        {"MillionDigits", "'" + Five.repeated(1000000) + Suffix,
         "'" + Fsi + Five.repeated(39) + QChar(0x2026) + Five.repeated(27) + Pdi + Suffix},
        {"SurrogatePairs", Bold5.repeated(100),
         Bold5.repeated(40) + QChar(0x2026) + Bold5.repeated(40)},
        {"LineBreaks", "'" + QStringLiteral("5\n").repeated(1000000) + Suffix,
         "'" + Line5 + "\n" + Line5 + "\n" + Line5 + "\n" + Fsi + "5" + QChar(0x2026) + "5" + Pdi +
             "\n" + Line5 + "\n" + Line5 + "\n" + Suffix},
        {"MixedBreaks", QStringLiteral("a\r\nb\u2028c\u2029d\fe") + Five.repeated(100),
         QStringLiteral("a\r\nb\u2028c") + QChar(0x2026) + Five.repeated(40)},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(ShownErrorText(C.Text), C.Shown) << C.Name;
}

struct TBoxSeen {
    bool Seen = false;
    double Ms = 0;
    QString Shown;
    Qt::TextFormat Format = Qt::AutoText;
    QRect Frame, Screen;
    QString Copied;
};

// Presses GO with N as given, and looks at the real error box it shows.
TBoxSeen PressIntoRealBox(TForm1& Form, const QString& N) {
    Form.NEdit->setText(N);
    TBoxSeen Box;
    QElapsedTimer Clock;
    Clock.start();
    Form.GOButton->click();
    if (!WaitForPressEnd(Form))
        return Box;
    auto* Shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!Shown || !Shown->isVisible())
        return Box;
    Box.Seen = true;
    Box.Ms = static_cast<double>(Clock.nsecsElapsed()) / 1e6;
    if (const auto* Label = Shown->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        Box.Shown = Label->text();
        Box.Format = Label->textFormat();
    }
    Box.Frame = Shown->frameGeometry();
    Box.Screen = Shown->screen()->availableGeometry();
    QKeyEvent Copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    QApplication::sendEvent(Shown, &Copy);
    Box.Copied = QGuiApplication::clipboard()->text();
    Shown->button(QMessageBox::Ok)->click();
    return Box;
}

TEST(ErrorBox, EnormousMessageShowsQuicklyFitsTheScreenAndCopiesWhole) {
    const QString Suffix = QString::fromStdString(NotAnInteger);
    const QString Fsi(QChar(0x2068)), Pdi(QChar(0x2069));
    const struct {
        const char* Name;
        QString N, Shown;
    } Cases[] = {
        {"MillionDigits", QString(1000000, QLatin1Char('5')),
         "'" + Fsi + QString(39, QLatin1Char('5')) + QChar(0x2026) + QString(27, QLatin1Char('5')) +
             Pdi + Suffix},
        {"MillionFullWidthDigits", QString(1000000, QChar(0xFF15)),
         "'" + Fsi + QString(39, QChar(0xFF15)) + QChar(0x2026) + QString(27, QChar(0xFF15)) + Pdi +
             Suffix},
        {"MillionLineBreaks", QString(1000000, QLatin1Char('\n')),
         "'\n\n\n" + Fsi + QChar(0x2026) + Pdi + "\n\n\n" + Suffix},
        {"Markup", QStringLiteral("<b>5</b>"), "'" + Fsi + "<b>5</b>" + Pdi + Suffix},
    };
    TForm1 Form;
    Form.show();
    Form.GOButton->click(); // maximized, with a picture behind the box
    ASSERT_TRUE(WaitForPressEnd(Form));
    for (const auto& C : Cases) {
        const TBoxSeen Box = PressIntoRealBox(Form, C.N);
        ASSERT_TRUE(Box.Seen) << C.Name;
        std::printf("[ time     ] %s: box shown %.1f ms after the press, %dx%d\n", C.Name, Box.Ms,
                    Box.Frame.width(), Box.Frame.height());
        EXPECT_EQ(Box.Shown, C.Shown) << C.Name;
        EXPECT_EQ(Box.Format, Qt::PlainText) << C.Name;
        EXPECT_TRUE(Box.Screen.contains(Box.Frame))
            << C.Name << ": box " << Box.Frame.width() << "x" << Box.Frame.height();
        EXPECT_TRUE(Box.Copied == "'" + C.N + Suffix) << C.Name;
    }
}

// Counts the paint events an object receives.
class TPaintCounter final : public QObject {
public:
    int Paints = 0;
    bool eventFilter(QObject*, QEvent* Event) override {
        Paints += Event->type() == QEvent::Paint;
        return false;
    }
};

TEST(LongPress, ProgressRepaintsLeaveABoxHoldingAPastedDocumentAlone) {
    TRecordedForm F;
    F.Press("5", "0.0");
    // A valid R of a million characters: zero.
    F.Form.REdit->setText("0." + QString(1000000, QLatin1Char('0')) + "5");
    F.Form.NEdit->setText(QStringLiteral("1000000"));
    QApplication::processEvents(); // the boxes' own repaints for their new texts
    TPaintCounter Form, Box;
    F.Form.installEventFilter(&Form);
    F.Form.REdit->installEventFilter(&Box);
    const double Ms = MillisecondsOf([&] { F.Click(); });
    std::printf("[ time     ] N = 1000000 with a million-character R: %.1f ms\n", Ms);
    ASSERT_TRUE(F.Shown.empty()) << F.Shown.front();
    // The window is painted whole as the press begins and before the line is
    // fitted, around its controls at each progress report and at the end;
    // the box only with the whole window.
    if (Form.Paints <= 3)
        GTEST_SKIP() << "the press was too quick to show progress";
    EXPECT_EQ(Box.Paints, 2) << "window painted " << Form.Paints << " times";
}

// --- Many presses in one process ---------------------------------------------

uint64_t ResidentBytes() {
    std::ifstream Statm("/proc/self/statm");
    uint64_t Size = 0, Resident = 0;
    Statm >> Size >> Resident;
    return Resident * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
}

TEST(ManyPresses, ThousandPressesOfAThousandPointsKeepResidentMemory) {
#ifdef PVORBEL_UNDER_ASAN
    GTEST_SKIP() << "resident memory means nothing under AddressSanitizer";
#endif
    TRecordedForm F;
    for (int I = 0; I < 10; ++I)
        F.Press("1000", "0.0");
    const uint64_t After10 = ResidentBytes();
    ASSERT_GT(After10, 0u);
    for (int I = 10; I < 1000; ++I)
        F.Press("1000", "0.0");
    const uint64_t After1000 = ResidentBytes();
    ASSERT_TRUE(F.Shown.empty()) << F.Shown.front();
    const int64_t Growth = static_cast<int64_t>(After1000) - static_cast<int64_t>(After10);
    std::printf("[ memory   ] resident after 10 presses %llu bytes, after 1000 %llu (%+lld)\n",
                static_cast<unsigned long long>(After10),
                static_cast<unsigned long long>(After1000), static_cast<long long>(Growth));
    EXPECT_LT(Growth, 1 << 20);
}

} // namespace
