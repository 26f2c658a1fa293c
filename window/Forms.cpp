#include "window/Forms.h"

#include "rtl/Text.h"

#include <QBackingStore>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QMessageBox>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QRegion>
#include <QResizeEvent>
#include <QTimer>

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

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

namespace {

bool Is32BitRgb(QImage::Format F) {
    return F == QImage::Format_RGB32 || F == QImage::Format_ARGB32 ||
           F == QImage::Format_ARGB32_Premultiplied;
}

// Copies a rectangle of 32-bit pixels with streaming stores: the target is
// written around the caches, so that a repaint in the middle of a long press
// leaves them holding the picture, where the next markers go, instead of the
// backing store.
void StreamCopy(const QImage& From, QImage& To, QRect R) {
    for (int Y = R.top(); Y <= R.bottom(); ++Y) {
        const auto* Src = reinterpret_cast<const uint32_t*>(From.constScanLine(Y)) + R.left();
        auto* Dst = reinterpret_cast<uint32_t*>(To.scanLine(Y)) + R.left();
        int Count = R.width();
        while (Count > 0 && (reinterpret_cast<uintptr_t>(Dst) & 15u) != 0) {
            *Dst++ = *Src++;
            --Count;
        }
        for (; Count >= 4; Count -= 4, Src += 4, Dst += 4)
            _mm_stream_si128(reinterpret_cast<__m128i*>(Dst),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(Src)));
        for (; Count > 0; --Count)
            *Dst++ = *Src++;
    }
    _mm_sfence();
}

} // namespace

void TForm::paintEvent(QPaintEvent* Event) {
    QPainter P(this);
    // Painting for the screen goes into the backing store's image; when that
    // image has the picture's layout, the damaged rectangles are copied as
    // they are (the region leaves out the child widgets). Anything else, such
    // as a grab into a pixmap or a scaled screen, goes through the painter.
    QBackingStore* Store = backingStore();
    QPaintDevice* Device = P.paintEngine() != nullptr ? P.paintEngine()->paintDevice() : nullptr;
    if (Store != nullptr && Device != nullptr && Device == Store->paintDevice() &&
        Device->devType() == QInternal::Image && P.deviceTransform().isIdentity()) {
        auto& Target = *static_cast<QImage*>(Device);
        if (Is32BitRgb(Target.format()) && FImage.format() == QImage::Format_RGB32 &&
            Target.devicePixelRatio() == 1.0 && FImage.devicePixelRatio() == 1.0) {
            const QRect Bounds = FImage.rect().intersected(Target.rect());
            for (const QRect& Dirty : Event->region()) {
                const QRect R = Dirty.intersected(Bounds);
                if (!R.isEmpty())
                    StreamCopy(FImage, Target, R);
            }
            return;
        }
    }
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
