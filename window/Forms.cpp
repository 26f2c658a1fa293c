#include "window/Forms.h"

#include "press/GoPress.h"
#include "rtl/Text.h"
#include "window/ErrorBox.h"
#include "window/PixelCopy.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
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
#include <QScreen>
#include <QTimer>

#if __has_include(<xcb/xcb.h>)
#include <xcb/xcb.h>
#define PVORBEL_HAS_XCB 1
#endif

#include <algorithm>
#include <chrono>
#include <cstdint>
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
    : QWidget(Parent), FPicture(TPixelOrder::Xrgb, RatioOf(devicePixelRatioF())), FText(font()),
      FCanvas(FPicture, FText), FWatch(std::make_unique<TWindowWatch>(*this)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    FPicture.Reset(1, 1, BtnFace());
    FView = PixelView(FPicture);
    ReadLocale();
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
    if (FBusy) {
        // The press still uses what closing frees: it stops at its next
        // progress report, and the window closes then.
        FCloseRequested = true;
        if (FResizeWait)
            FResizeWait->quit();
        Event->ignore();
        return;
    }
    FCloseRequested = false;
    FormClose();
    Event->accept();
}

void TForm::WindowDestroyed() {
    if (FBusy)
        FCloseRequested = true;
    else
        close();
}

bool TForm::eventFilter(QObject* Watched, QEvent* Event) {
    if (FBusy) {
        switch (Event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(Watched, Event);
}

TForm::TBusy::TBusy(TForm& Form) : F(Form) {
    F.FBusy = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QCoreApplication::instance()->installEventFilter(&F);
}

TForm::TBusy::~TBusy() {
    // What the user did since the last progress report is dropped too, not
    // handed to the window once the press is over.
    QCoreApplication::processEvents();
    QCoreApplication::instance()->removeEventFilter(&F);
    QApplication::restoreOverrideCursor();
    F.FBusy = false;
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

void TForm::Maximize() {
    if (LooksMaximized())
        return;
    const QSize Before = size();
    const Qt::WindowStates State =
        windowState() & ~(Qt::WindowMinimized | Qt::WindowFullScreen | Qt::WindowMaximized);
    // Qt asks the window system only for a change of state: a window it holds
    // for maximized already goes through the normal state first.
    if (windowState().testFlag(Qt::WindowMaximized))
        setWindowState(State);
    setWindowState(State | Qt::WindowMaximized);
    setVisible(true);

    // The new size comes with a resize event, or (seen offscreen, on a window
    // shown but not yet exposed) quietly, and the new place after it or
    // later: an error box shown before the window has moved would be centred
    // over where it was. Wait for both, or for the size and a little longer
    // where the window manager puts maximized windows elsewhere.
    using Clock = std::chrono::steady_clock;
    std::optional<Clock::time_point> Resized;
    auto Settled = [this, Before, &Resized] {
        if (size() == Before)
            return false;
        if (!Resized)
            Resized = Clock::now();
        const QScreen* Screen = screen();
        return Screen == nullptr ||
               frameGeometry().topLeft() == Screen->availableGeometry().topLeft() ||
               Clock::now() - *Resized >= MoveWait;
    };
    if (!Settled()) {
        QEventLoop Wait;
        QTimer Timeout;
        Timeout.setSingleShot(true);
        QObject::connect(&Timeout, &QTimer::timeout, &Wait, &QEventLoop::quit);
        QTimer Poll;
        QObject::connect(&Poll, &QTimer::timeout, &Wait, [&Wait, &Settled] {
            if (Settled())
                Wait.quit();
        });
        Timeout.start(MaximizeWait);
        Poll.start(2);
        FResizeWait = &Wait;
        // While busy, the user's input is dropped by the busy filter rather
        // than kept for after the press.
        Wait.exec(FBusy ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
        FResizeWait = nullptr;
    }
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

bool TForm::Progress() {
    const auto Now = std::chrono::steady_clock::now();
    if (Now - FLastRepaint >= ProgressInterval)
        RepaintPicture();
    if (Now - FLastEvents >= EventInterval) {
        FLastEvents = Now;
        QCoreApplication::processEvents();
    }
    return !FCloseRequested;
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
