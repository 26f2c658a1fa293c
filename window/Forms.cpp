#include "window/Forms.h"

#include "rtl/Convert.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QRegion>
#include <QResizeEvent>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

bool IsLineBreak(QChar C) {
    switch (C.unicode()) {
    case u'\n':
    case u'\v':
    case u'\f':
    case u'\r':
    case u'\u0085':
    case u'\u2028':
    case u'\u2029':
        return true;
    default:
        return false;
    }
}

// The modal error box. It shows a shortened text when the message is too
// long for a box, but copying gives the message whole.
class TErrorBox final : public QMessageBox {
public:
    TErrorBox(const QString& Caption, const QString& Text, QWidget* Owner)
        : QMessageBox(QMessageBox::Critical, Caption, ShownErrorText(Text), QMessageBox::Ok, Owner),
          FText(Text) {
        // A message quotes what was typed: "<b>" must show as typed, not bold.
        setTextFormat(Qt::PlainText);
    }

protected:
    void keyPressEvent(QKeyEvent* Event) override {
        if (Event->matches(QKeySequence::Copy)) {
            QGuiApplication::clipboard()->setText(FText);
            return;
        }
        QMessageBox::keyPressEvent(Event);
    }

private:
    QString FText;
};

} // namespace

QString ShownErrorText(const QString& Text) {
    // Both ends are walked by whole characters, so a surrogate pair is never
    // cut; when the two ends meet, the text is shown as it is.
    qsizetype Head = 0;
    for (qsizetype Chars = 0, Breaks = 0; Head < Text.size(); ++Chars) {
        const QChar C = Text[Head];
        if (Chars == ErrorBoxKeep || (IsLineBreak(C) && Breaks == ErrorBoxKeepLines))
            break;
        Breaks += IsLineBreak(C);
        Head += C.isHighSurrogate() && Head + 1 < Text.size() && Text[Head + 1].isLowSurrogate()
                    ? 2
                    : 1;
    }
    qsizetype Tail = Text.size();
    for (qsizetype Chars = 0, Breaks = 0; Tail > Head; ++Chars) {
        const QChar C = Text[Tail - 1];
        if (Chars == ErrorBoxKeep || (IsLineBreak(C) && Breaks == ErrorBoxKeepLines))
            break;
        Breaks += IsLineBreak(C);
        Tail -= C.isLowSurrogate() && Tail - 2 >= Head && Text[Tail - 2].isHighSurrogate() ? 2 : 1;
    }
    // An ellipsis for a single character would hide it for nothing.
    if (Tail - Head <= 1)
        return Text;
    return Text.first(Head) + QChar(0x2026) + Text.sliced(Tail);
}

char32_t DecimalSeparatorOf(const QString& DecimalPoint) {
    const QList<uint> Chars = DecimalPoint.toUcs4();
    // A lone surrogate comes back as the replacement character.
    if (Chars.size() != 1 || Chars[0] == 0 || Chars[0] == 0xFFFD)
        return U'.';
    return static_cast<char32_t>(Chars[0]);
}

TForm::TForm(QWidget* Parent) : QWidget(Parent), FCanvas(FImage, font()) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    FImage = QImage(1, 1, QImage::Format_RGB32);
    FImage.setDevicePixelRatio(devicePixelRatioF());
    FImage.fill(ToQColor(BtnFace()));
    ReadLocale();
}

TForm::~TForm() = default;

TColor TForm::BtnFace() const {
    return FromQColor(palette().color(QPalette::Button));
}

void TForm::ReadLocale() {
    FDecimalSeparator = DecimalSeparatorOf(QLocale::system().decimalPoint());
}

void TForm::GrowImage(QSize Size) {
    const qreal Ratio = FImage.devicePixelRatio();
    const int OldWidth = static_cast<int>(std::floor(FImage.width() / Ratio));
    const int OldHeight = static_cast<int>(std::floor(FImage.height() / Ratio));
    if (Size.width() <= OldWidth && Size.height() <= OldHeight)
        return;
    // The image only grows: what was drawn stays where it was, and the new area
    // gets the window colour.
    const int Width = std::max(Size.width(), OldWidth);
    const int Height = std::max(Size.height(), OldHeight);
    QImage Grown(static_cast<int>(std::ceil(Width * Ratio)),
                 static_cast<int>(std::ceil(Height * Ratio)), QImage::Format_RGB32);
    Grown.setDevicePixelRatio(Ratio);
    Grown.fill(ToQColor(BtnFace()));
    {
        QPainter P(&Grown);
        P.drawImage(QPoint(0, 0), FImage);
    }
    FImage = std::move(Grown);
}

void TForm::paintEvent(QPaintEvent* Event) {
    QPainter P(this);
    const QRect Dirty = Event->rect();
    const qreal Ratio = FImage.devicePixelRatio();
    P.drawImage(QRectF(Dirty), FImage,
                QRectF(Dirty.x() * Ratio, Dirty.y() * Ratio, Dirty.width() * Ratio,
                       Dirty.height() * Ratio));
}

void TForm::resizeEvent(QResizeEvent* Event) {
    GrowImage(Event->size());
    if (FResizeWait && Event->size() != FSizeBeforeMaximize)
        FResizeWait->quit();
    QWidget::resizeEvent(Event);
}

void TForm::changeEvent(QEvent* Event) {
    if (Event->type() == QEvent::LocaleChange)
        ReadLocale();
    else if (Event->type() == QEvent::FontChange)
        FCanvas.SetBaseFont(font());
    QWidget::changeEvent(Event);
}

void TForm::closeEvent(QCloseEvent* Event) {
    FormClose();
    Event->accept();
}

void TForm::Maximize() {
    if (isVisible() && windowState().testFlag(Qt::WindowMaximized))
        return;
    FSizeBeforeMaximize = size();
    setWindowState((windowState() & ~(Qt::WindowMinimized | Qt::WindowFullScreen)) |
                   Qt::WindowMaximized);
    setVisible(true);
    if (size() != FSizeBeforeMaximize) {
        GrowImage(size());
        return;
    }
    // The new size comes with a resize event, or (seen offscreen, on a window
    // shown but not yet exposed) quietly: look for it both ways.
    QEventLoop Wait;
    QTimer Timeout;
    Timeout.setSingleShot(true);
    QObject::connect(&Timeout, &QTimer::timeout, &Wait, &QEventLoop::quit);
    QTimer Poll;
    QObject::connect(&Poll, &QTimer::timeout, &Wait, [this, &Wait] {
        if (size() != FSizeBeforeMaximize)
            Wait.quit();
    });
    Timeout.start(MaximizeWait);
    Poll.start(2);
    FResizeWait = &Wait;
    Wait.exec(QEventLoop::ExcludeUserInputEvents);
    FResizeWait = nullptr;
    GrowImage(size());
}

void TForm::RepaintNow() {
    repaint();
    FLastRepaint = std::chrono::steady_clock::now();
}

void TForm::RepaintPicture() {
    repaint(QRegion(rect()).subtracted(childrenRegion()));
    FLastRepaint = std::chrono::steady_clock::now();
}

void TForm::ShowProgress() {
    if (std::chrono::steady_clock::now() - FLastRepaint >= ProgressInterval)
        RepaintPicture();
}

void TLabel::PaintOn(TForm& Form) const {
    // A canvas of its own: the label leaves the window canvas's settings alone.
    QImage& Image = Form.FImage;
    TImageCanvas Canvas(Image, Form.font());
    Canvas.Pen.Color = Form.BtnFace();
    Canvas.Brush.Style = TBrushStyle::bsSolid;
    Canvas.Brush.Color = Form.BtnFace();
    Canvas.Rectangle(Left, Top, Left + Width, Top + Height);
    Canvas.Brush.Style = TBrushStyle::bsClear;
    Canvas.Font.Height = FontHeight;
    Canvas.TextOut(Left, Top, Caption);
}

void TForm::ShowError(std::string_view Message) {
    const std::string Caption =
        ApplicationTitle(QCoreApplication::applicationFilePath().toStdString());
    const std::string Text = ErrorBoxText(Message);
    if (FErrorDisplay) {
        FErrorDisplay(Caption, Text);
        return;
    }
    TErrorBox Box(QString::fromStdString(Caption), QString::fromStdString(Text), this);
    Box.exec();
}
