#include "window/UVorbel.h"

#include "window/SystemMemory.h"
#include "window/SystemThreads.h"

#include <QApplication>
#include <QFont>

#include <limits>
#include <string>

std::unique_ptr<TNormalRN> NormalRN;

namespace {

QFont FormFont() {
    // Without the substitutes no Debian font answers to the family, and the
    // Japanese texts would fall back to a Latin font with no glyphs for them.
    static const bool Substituted = [] {
        QFont::insertSubstitutions(QString::fromUtf8(FormFontFamily),
                                   {QStringLiteral("Monapo"), QStringLiteral("IPAPGothic")});
        return true;
    }();
    (void)Substituted;
    QFont Font(QString::fromUtf8(FormFontFamily));
    Font.setPixelSize(16);
    return Font;
}

} // namespace

TForm1::TForm1()
    : ExitButton(new TButton(QStringLiteral("Exit"), this)), Label1(design::Label1),
      NEdit(new QLineEdit(QString::fromUtf8(design::NText), this)),
      GOButton(new TButton(QStringLiteral("GO"), this)), Label2(design::Label2),
      REdit(new QLineEdit(this)) {
    setWindowTitle(QStringLiteral("No Correlation"));
    setFont(FormFont());
    resize(design::ClientWidth, design::ClientHeight);
    GrowImage(size());

    const auto Place = [](QWidget* Control, TControlBox Box) {
        Control->setGeometry(Box.Left, Box.Top, Box.Width, Box.Height);
    };
    Place(ExitButton, design::ExitButton);
    Place(GOButton, design::GOButton);
    Place(NEdit, design::NEdit);
    Place(REdit, design::REdit);
    setTabOrder(ExitButton, NEdit);
    setTabOrder(NEdit, GOButton);
    setTabOrder(GOButton, REdit);
    // "0.0" as the locale writes it, so that the first press reads it: in a
    // locale with a decimal comma the box opens with "0,0".
    const char32_t Separator = DecimalSeparator();
    REdit->setText(QStringLiteral("0") + QString::fromUcs4(&Separator, 1) + QStringLiteral("0"));
    // Whatever is typed or pasted reaches the press whole, so that its
    // message quotes it as it stands (a line edit cuts at 32767 otherwise).
    NEdit->setMaxLength(std::numeric_limits<int>::max());
    REdit->setMaxLength(std::numeric_limits<int>::max());
    Label1.PaintOn(Canvas(), BtnFace());
    Label2.PaintOn(Canvas(), BtnFace());
    ShowDrawing();

    connect(ExitButton, &QPushButton::clicked, this, [this] { ExitButtonClick(); });
    connect(GOButton, &QPushButton::clicked, this, [this] { GOButtonClick(); });

    FormCreate();
}

TForm1::~TForm1() {
    StopPress();
}

void TForm1::FormCreate() {
    NormalRN = std::make_unique<TNormalRN>();
    NormalRN->Init();
}

void TForm1::FormClose() {
    // The press still has the generator: it stops first, at its next
    // progress report.
    StopPress();
    NormalRN.reset();
}

void TForm1::ExitButtonClick() {
    close();
}

TPressInput TForm1::PressInput() const {
    TPressInput Input;
    Input.NText = NEdit->text().toStdString();
    Input.RText = REdit->text().toStdString();
    Input.DecimalSeparator = DecimalSeparator();
    Input.GOButtonHeight = GOButton->height();
    Input.BtnFace = BtnFace();
    Input.AvailableMemory = AvailableMemory();
    Input.Threads = PressThreads();
    return Input;
}

void TForm1::GOButtonClick() {
    StartPress();
}

void TForm1::StartPress(std::optional<TPressInput> Input) {
    // GO is disabled while a press runs; a click that comes all the same
    // (from a test, say) is dropped too.
    if (FState != TPressState::Idle || NormalRN == nullptr)
        return;
    FState = TPressState::Maximizing;
    // A disabled button hands the focus on to the R box, which would then
    // take the keys meant for GO: the window holds it meanwhile instead.
    FGOHadFocus = focusWidget() == GOButton;
    if (FGOHadFocus)
        setFocus(Qt::OtherFocusReason);
    GOButton->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Maximize([this, Input = std::move(Input)] { RunPress(Input ? *Input : PressInput()); });
}

void TForm1::RunPress(const TPressInput& Input) {
    FState = TPressState::Running;
    const uint64_t Serial = ++FSerial;
    const int32_t Width = ClientWidth();
    const int32_t Height = ClientHeight();
    TDrawing& Drawing = LendDrawing(Width, Height);
    FPress = std::make_unique<TPressThread>(
        Drawing.Canvas, Width, Height, Input, *NormalRN,
        [this](bool Whole) { PresentDrawing(Whole ? TRepaint::Window : TRepaint::Picture); },
        [this, Serial] {
            QMetaObject::invokeMethod(
                this, [this, Serial] { PressThreadEnded(Serial); }, Qt::QueuedConnection);
        });
}

void TForm1::PressThreadEnded(uint64_t Serial) {
    if (FState != TPressState::Running || Serial != FSerial)
        return;
    FPress->Join();
    const TPressResult Result = FPress->Result();
    FPress.reset();
    TakeBackDrawing();
    ShowDrawing();
    EndBusy();
    // Nothing is thrown into the event loop: whatever ended the press early
    // is shown over the picture drawn so far, and the window takes the next
    // press.
    if (Result.Error)
        ShowError(*Result.Error);
    emit PressEnded(Result);
}

void TForm1::EndBusy() {
    FState = TPressState::Idle;
    QApplication::restoreOverrideCursor();
    GOButton->setEnabled(true);
    // Back to GO unless the user has put the focus elsewhere meanwhile.
    if (FGOHadFocus && focusWidget() == this)
        GOButton->setFocus(Qt::OtherFocusReason);
    FGOHadFocus = false;
}

void TForm1::StopPress() {
    if (FState == TPressState::Idle)
        return;
    if (FPress) {
        FPress->Stop();
        FPress.reset();
        TakeBackDrawing();
    }
    EndBusy();
}
