#include "window/UVorbel.h"

#include "window/SystemMemory.h"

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

    connect(ExitButton, &QPushButton::clicked, this, [this] { ExitButtonClick(); });
    connect(GOButton, &QPushButton::clicked, this, [this] { GOButtonClick(); });

    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::FormCreate() {
    NormalRN = std::make_unique<TNormalRN>();
    NormalRN->Init();
}

void TForm1::FormClose() {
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
    return Input;
}

bool TForm1::THost::MarkersDrawn() {
    return F.Progress();
}

void TForm1::GOButtonClick() {
    RunPress(PressInput());
}

void TForm1::RunPress(const TPressInput& Input) {
    // Nothing may escape into the event loop: whatever ends the press early is
    // shown over the picture drawn so far, and the window takes the next press.
    TPressResult Result;
    {
        const TBusy Busy(*this);
        Result = RunGOPress(FHost, Input, *NormalRN);
        RepaintPicture();
    }
    if (CloseRequested()) {
        close();
        return;
    }
    if (Result.Error)
        ShowError(*Result.Error);
}
