#include "window/Forms.h"

#include "rtl/Text.h"
#include "window/ErrorBox.h"
#include "window/FormAccessible.h"
#include "window/PixelCopy.h"

#include <QAbstractNativeEventFilter>
#include <QBackingStore>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QLocale>
#include <QMoveEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QRegion>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>

#if __has_include(<xcb/xcb.h>)
#include <xcb/xcb.h>
#define PVORBEL_HAS_XCB 1
#endif

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>

char32_t DecimalSeparatorOf(const QString& DecimalPoint) {
    const QList<uint> Chars = DecimalPoint.toUcs4();
    // A lone surrogate comes back as the replacement character.
    if (Chars.size() != 1 || Chars[0] == 0 || Chars[0] == 0xFFFD)
        return U'.';
    return static_cast<char32_t>(Chars[0]);
}

// Watches the X server's events for the window's destruction by another
// program (xdotool windowclose, a session manager): Qt goes on as if the
// window still existed, and the program would run on with no window at all.
class TForm::TWindowWatch final : public QAbstractNativeEventFilter {
public:
    explicit TWindowWatch(TForm& Form) : F(Form) {}

    bool nativeEventFilter(const QByteArray& EventType, void* Message, qintptr*) override {
#ifdef PVORBEL_HAS_XCB
        if (EventType != "xcb_generic_event_t")
            return false;
        const auto* Event = static_cast<const xcb_generic_event_t*>(Message);
        if ((Event->response_type & 0x7F) != XCB_DESTROY_NOTIFY)
            return false;
        const auto* Destroyed = static_cast<const xcb_destroy_notify_event_t*>(Message);
        if (F.internalWinId() == 0 || Destroyed->window != F.internalWinId())
            return false;
        // Not from inside the event dispatch: closing tears the window down.
        QMetaObject::invokeMethod(
            &F, [Form = &F] { Form->WindowDestroyed(); }, Qt::QueuedConnection);
#else
        (void)EventType;
        (void)Message;
#endif
        return false;
    }

private:
    TForm& F;
};

TForm::TForm(QWidget* Parent)
    : QWidget(Parent), FDrawing(RatioOf(devicePixelRatioF()), font()),
      FPicture(TPixelOrder::Xrgb, RatioOf(devicePixelRatioF())), FMaximizePoll(new QTimer(this)),
      FWatch(std::make_unique<TWindowWatch>(*this)), FClientPicture(new TClientPicture(this)) {
    static const bool AccessibilityInstalled = [] {
        InstallFormAccessibility();
        return true;
    }();
    (void)AccessibilityInstalled;
    setAttribute(Qt::WA_OpaquePaintEvent);
    FDrawing.Image.Reset(1, 1, BtnFace());
    FPicture.Reset(1, 1, BtnFace());
    FView = PixelView(FPicture);
    ReadLocale();
    // Offscreen, a window shown but not yet exposed takes its new size
    // without a resize event: the maximize looks for it as well.
    FMaximizePoll->setInterval(2);
    connect(FMaximizePoll, &QTimer::timeout, this, [this] { CheckMaximized(); });
    QCoreApplication::instance()->installNativeEventFilter(FWatch.get());
}

TForm::~TForm() {
    QCoreApplication::instance()->removeNativeEventFilter(FWatch.get());
}

TColor TForm::BtnFace() const {
    return FromQColor(palette().color(QPalette::Button));
}

void TForm::ReadLocale() {
    FDecimalSeparator = DecimalSeparatorOf(QLocale::system().decimalPoint());
}

QImage TForm::Image() const {
    const std::lock_guard Lock(FPictureLock);
    return FView.copy();
}

void TForm::GrowImage(QSize Size) {
    // The pictures only grow: what was drawn stays where it was, and the new
    // area gets the window colour. A lent drawing grows when it is next lent.
    if (!FDrawingLent)
        FDrawing.Image.Grow(Size.width(), Size.height(), BtnFace());
    if (Size.width() <= FPicture.Width() && Size.height() <= FPicture.Height())
        return;
    const std::lock_guard Lock(FPictureLock);
    FPicture.Grow(Size.width(), Size.height(), BtnFace());
    FView = PixelView(FPicture);
}

TDrawing& TForm::LendDrawing(int32_t Width, int32_t Height) {
    FDrawing.Image.Grow(Width, Height, BtnFace());
    FDrawingLent = true;
    return FDrawing;
}

void TForm::TakeBackDrawing() {
    FDrawingLent = false;
    if (FFontChanged) {
        FDrawing.Text.SetBaseFont(font());
        FFontChanged = false;
    }
    GrowImage(size());
}

namespace {

// Copies the part of From that To covers as well.
void CopyOverlap(const TPixelImage& From, QImage& To) {
    const QImage Source = PixelView(From);
    const QRect Both = Source.rect().intersected(To.rect());
    if (!Both.isEmpty())
        StreamCopy(Source, To, Both);
}

} // namespace

void TForm::PresentDrawing(TRepaint Repaint) {
    const bool Drawn = FDrawing.Canvas.TakeDrawn();
    if (Drawn) {
        const std::lock_guard Lock(FPictureLock);
        CopyOverlap(FDrawing.Image, FView);
    } else if (Repaint == TRepaint::Picture) {
        return;
    }
    // One queued repaint is enough, the widest asked for: it shows whatever
    // was handed over last.
    const int Wanted = static_cast<int>(Repaint) + 1;
    int Queued = FRepaintQueued.load();
    while (Queued < Wanted && !FRepaintQueued.compare_exchange_weak(Queued, Wanted)) {
    }
    if (Queued == 0)
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (FRepaintQueued.exchange(0) - 1 == static_cast<int>(TRepaint::Window))
                    RepaintNow();
                else
                    RepaintPicture();
            },
            Qt::QueuedConnection);
}

void TForm::ShowDrawing() {
    if (!FDrawing.Canvas.TakeDrawn())
        return;
    {
        const std::lock_guard Lock(FPictureLock);
        CopyOverlap(FDrawing.Image, FView);
    }
    RepaintPicture();
}

namespace {

bool Is32BitRgb(QImage::Format F) {
    return F == QImage::Format_RGB32 || F == QImage::Format_ARGB32 ||
           F == QImage::Format_ARGB32_Premultiplied;
}

} // namespace

void TForm::paintEvent(QPaintEvent* Event) {
    QPainter P(this);
    const std::lock_guard Lock(FPictureLock);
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
    QWidget::resizeEvent(Event);
    CheckMaximized();
}

void TForm::moveEvent(QMoveEvent* Event) {
    QWidget::moveEvent(Event);
    CheckMaximized();
}

void TForm::changeEvent(QEvent* Event) {
    if (Event->type() == QEvent::LocaleChange) {
        ReadLocale();
    } else if (Event->type() == QEvent::FontChange) {
        if (FDrawingLent)
            FFontChanged = true;
        else
            FDrawing.Text.SetBaseFont(font());
    }
    QWidget::changeEvent(Event);
}

void TForm::closeEvent(QCloseEvent* Event) {
    FMaximizePoll->stop();
    FMaximize.reset();
    FormClose();
    Event->accept();
}

void TForm::WindowDestroyed() {
    close();
}

bool TForm::LooksMaximized() const {
    if (!isVisible() || isMinimized() || !windowState().testFlag(Qt::WindowMaximized))
        return false;
    // Qt's word alone is not enough: after other programs have unmapped,
    // minimized and resized the window, Qt can hold it for maximized while
    // it is small. A maximized frame fills most of the screen's free area.
    const QScreen* Screen = screen();
    if (Screen == nullptr)
        return true;
    const QSize Free = Screen->availableGeometry().size();
    const QSize Frame = frameGeometry().size();
    return 4 * Frame.width() >= 3 * Free.width() && 4 * Frame.height() >= 3 * Free.height();
}

void TForm::Maximize(std::function<void()> Then) {
    FMaximizePoll->stop();
    FMaximize.reset();
    if (LooksMaximized()) {
        GrowImage(size());
        Then();
        return;
    }
    const QSize Before = size();
    const Qt::WindowStates State =
        windowState() & ~(Qt::WindowMinimized | Qt::WindowFullScreen | Qt::WindowMaximized);
    // Qt asks the window system only for a change of state: a window it holds
    // for maximized already goes through the normal state first.
    if (windowState().testFlag(Qt::WindowMaximized))
        setWindowState(State);
    setWindowState(State | Qt::WindowMaximized);
    setVisible(true);

    FMaximize =
        TMaximizeWait{Before, std::chrono::steady_clock::now(), std::nullopt, std::move(Then)};
    FMaximizePoll->start();
    CheckMaximized();
}

void TForm::CheckMaximized() {
    if (!FMaximize)
        return;
    // The new size comes first and the new place with it or later: an error
    // box shown before the window has moved would be centred over where it
    // was. Both are awaited, or the size and a little longer where the window
    // manager puts maximized windows elsewhere.
    const auto Now = std::chrono::steady_clock::now();
    bool Settled = false;
    if (size() != FMaximize->Before) {
        if (!FMaximize->Resized)
            FMaximize->Resized = Now;
        const QScreen* Screen = screen();
        Settled = Screen == nullptr ||
                  frameGeometry().topLeft() == Screen->availableGeometry().topLeft() ||
                  Now - *FMaximize->Resized >= MoveWait;
    }
    if (!Settled && Now - FMaximize->Asked < MaximizeWait)
        return;
    FMaximizePoll->stop();
    const std::function<void()> Then = std::move(FMaximize->Then);
    FMaximize.reset();
    GrowImage(size());
    Then();
}

void TForm::RepaintNow() {
    repaint();
}

void TForm::RepaintPicture() {
    repaint(QRegion(rect()).subtracted(childrenRegion()));
}

void TForm::DescribePicture(const QString& Description) {
    FClientPicture->SetDescription(Description);
    setAccessibleDescription(Description);
}

void TForm::ShowError(std::string_view Message) {
    const std::string Caption =
        ApplicationTitle(QCoreApplication::applicationFilePath().toStdString());
    const std::string Text = ErrorBoxText(Message);
    if (FErrorDisplay) {
        FErrorDisplay(Caption, Text);
        return;
    }
    // Modal to the window, without an event loop of its own: the window's
    // thread goes back to its one loop while the box shows.
    auto* Box = new TErrorBox(QString::fromStdString(Caption), QString::fromStdString(Text), this);
    Box->setAttribute(Qt::WA_DeleteOnClose);
    Box->open();
}
