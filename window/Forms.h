#pragma once

// A top-level window whose client area is backed by a picture: everything
// drawn on the window goes into the picture, and a repaint copies the damaged
// part of it back to the screen, so the picture survives being covered or
// resized. The window also owns the error display and the locale's decimal
// separator.

#include "press/Graphics.h"
#include "press/PixelCanvas.h"
#include "press/PixelImage.h"
#include "window/QtText.h"

#include <QImage>
#include <QWidget>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class QEventLoop;

class TForm : public QWidget {
public:
    explicit TForm(QWidget* Parent = nullptr);
    ~TForm() override;

    TCanvas& Canvas() { return FCanvas; }
    // A copy of the picture as it stands.
    QImage Image() const;

    int32_t ClientWidth() const { return width(); }
    int32_t ClientHeight() const { return height(); }
    TColor BtnFace() const;
    char32_t DecimalSeparator() const { return FDecimalSeparator; }

    // Maximizes the window, whatever state other programs left it in, and
    // waits, taking no user input, until the window system has given it its
    // new size and place, for at most MaximizeWait: on X11, Wayland and even
    // offscreen they change only later, and with no window manager never. A
    // window maximized already does not wait.
    void Maximize();
    // Maximized as far as the screen shows it, not only as Qt last heard.
    bool LooksMaximized() const;
    // Copies the whole picture to the screen before returning.
    void RepaintNow();
    // Copies the picture to the screen around the child widgets only, before
    // returning: the buttons and boxes do not change while a press draws,
    // and a box holding a pasted document takes longer to paint than a
    // hundred thousand markers.
    void RepaintPicture();
    // A long press calls this every few thousand markers, at the price of a
    // clock reading. It repaints the picture when ProgressInterval
    // (press/GoPress.h) has passed since the last repaint, so that the sample
    // appears as it is made. Every EventInterval it lets the window system's
    // events through (while busy, without the user's input), so that the
    // window stays painted and a close request is heard. False once a close
    // was asked for: the press should stop.
    bool Progress();
    static constexpr std::chrono::milliseconds EventInterval{20};

    // The window is busy while one of these lives (a press runs): the busy
    // cursor shows, the user's clicks and keys are dropped rather than kept
    // for afterwards, and a close request waits until the press has stopped.
    class TBusy {
    public:
        explicit TBusy(TForm& Form);
        ~TBusy();
        TBusy(const TBusy&) = delete;
        TBusy& operator=(const TBusy&) = delete;

    private:
        TForm& F;
    };
    bool Busy() const { return FBusy; }
    // A close was asked for while the window was busy; close() carries it out.
    bool CloseRequested() const { return FCloseRequested; }

    // Shows an error's message in a modal box owned by this window. Copying
    // from the box (Ctrl+C) gives the whole text, however little it shows.
    void ShowError(std::string_view Message);
    // Replaces the modal box, e.g. to record the errors instead (Caption, Text).
    using TErrorDisplay = std::function<void(const std::string&, const std::string&)>;
    void SetErrorDisplay(TErrorDisplay Display) { FErrorDisplay = std::move(Display); }

    static constexpr int MaximizeWait = 500; // ms
    // How long the window may keep its old place once it has its new size.
    static constexpr std::chrono::milliseconds MoveWait{100};

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void changeEvent(QEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;

    // The window's close event; runs once per close, whatever asked for it.
    virtual void FormClose() {}

    // Makes the picture cover Size (a hidden window gets its resize events
    // only when shown).
    void GrowImage(QSize Size);

private:
    class TWindowWatch;
    friend class TWindowWatch;
    void ReadLocale();
    // The native window was destroyed by someone else: the program ends.
    void WindowDestroyed();

    TPixelImage FPicture;
    QImage FView; // FPicture's memory as a QImage, made again when it grows
    TQtText FText;
    TPixelCanvas FCanvas;
    char32_t FDecimalSeparator = U'.';
    TErrorDisplay FErrorDisplay;
    QEventLoop* FResizeWait = nullptr;
    std::chrono::steady_clock::time_point FLastRepaint;
    std::chrono::steady_clock::time_point FLastEvents;
    bool FBusy = false;
    bool FCloseRequested = false;
    std::unique_ptr<TWindowWatch> FWatch;
};

// The decimal separator a locale reports, when it is one character; "." when
// it is empty, longer, or not a valid character.
char32_t DecimalSeparatorOf(const QString& DecimalPoint);
