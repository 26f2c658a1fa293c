#include "window/Forms.h"

#include "rtl/Convert.h"
#include "window/ErrorBox.h"
#include "window/PixelCopy.h"

#include <QBackingStore>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QLocale>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QRegion>
#include <QResizeEvent>
#include <QTimer>

#include <algorithm>
#include <cstdint>

char32_t DecimalSeparatorOf(const QString& DecimalPoint) {
    const QList<uint> Chars = DecimalPoint.toUcs4();
    // A lone surrogate comes back as the replacement character.
    if (Chars.size() != 1 || Chars[0] == 0 || Chars[0] == 0xFFFD)
        return U'.';
    return static_cast<char32_t>(Chars[0]);
}

TForm::TForm(QWidget* Parent)
    : QWidget(Parent), FPicture(TPixelOrder::Xrgb, RatioOf(devicePixelRatioF())), FText(font()),
      FCanvas(FPicture, FText) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    FPicture.Reset(1, 1, BtnFace());
    FView = PixelView(FPicture);
    ReadLocale();
}

TForm::~TForm() = default;

TColor TForm::BtnFace() const {
    return FromQColor(palette().color(QPalette::Button));
}

void TForm::ReadLocale() {
    FDecimalSeparator = DecimalSeparatorOf(QLocale::system().decimalPoint());
}

std::unique_ptr<TCanvas> TForm::NewCanvas() {
    return std::make_unique<TPixelCanvas>(FPicture, FText);
}

QImage TForm::Image() const {
    return FView.copy();
}

void TForm::GrowImage(QSize Size) {
    if (Size.width() <= FPicture.Width() && Size.height() <= FPicture.Height())
        return;
    // The picture only grows: what was drawn stays where it was, and the new
    // area gets the window colour.
    FPicture.Grow(Size.width(), Size.height(), BtnFace());
    FView = PixelView(FPicture);
}

namespace {

bool Is32BitRgb(QImage::Format F) {
    return F == QImage::Format_RGB32 || F == QImage::Format_ARGB32 ||
           F == QImage::Format_ARGB32_Premultiplied;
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
        if (Is32BitRgb(Target.format()) && FView.format() == QImage::Format_RGB32 &&
            Target.devicePixelRatio() == 1.0 && FView.devicePixelRatio() == 1.0) {
            const QRect Bounds = FView.rect().intersected(Target.rect());
            for (const QRect& Dirty : Event->region()) {
                const QRect R = Dirty.intersected(Bounds);
                if (!R.isEmpty())
                    StreamCopy(FView, Target, R);
            }
            return;
        }
    }
    const QRect Dirty = Event->rect();
    const qreal Ratio = FView.devicePixelRatio();
    P.drawImage(QRectF(Dirty), FView,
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
        FText.SetBaseFont(font());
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
    const std::unique_ptr<TCanvas> Canvas = Form.NewCanvas();
    Canvas->Pen.Color = Form.BtnFace();
    Canvas->Brush.Style = TBrushStyle::bsSolid;
    Canvas->Brush.Color = Form.BtnFace();
    Canvas->Rectangle(Left, Top, Left + Width, Top + Height);
    Canvas->Brush.Style = TBrushStyle::bsClear;
    Canvas->Font.Height = FontHeight;
    Canvas->TextOut(Left, Top, Caption);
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
