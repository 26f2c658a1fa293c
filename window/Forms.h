#pragma once

// A top-level window whose client area is backed by a picture: what is drawn
// on the window goes into a drawing, which is handed over to the picture the
// screen shows, and a repaint copies the damaged part of that picture to the
// screen, so the picture survives being covered or resized. The drawing can be
// lent to another thread, which then draws while the window stays live. The
// window also owns the error display and the locale's decimal separator.

#include "press/Graphics.h"
#include "press/PixelCanvas.h"
#include "press/PixelImage.h"
#include "window/QtText.h"

#include <QFont>
#include <QImage>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QTimer;
class TClientPicture;

// What a window draws with: a picture of its own, the canvas drawing into it
// and the window's fonts for text. The screen shows it once it is handed over
// (TForm::ShowDrawing).
struct TDrawing {
    TDrawing(TRatio Ratio, const QFont& Font) : Image(TPixelOrder::Xrgb, Ratio), Text(Font) {}

    TPixelImage Image;
    TQtText Text;
    TPixelCanvas Canvas{Image, Text};
};

class TForm : public QWidget {
public:
    explicit TForm(QWidget* Parent = nullptr);
    ~TForm() override;

    // The window's canvas, drawing into its drawing. Whatever is drawn shows
    // on the screen after ShowDrawing.
    TCanvas& Canvas() { return FDrawing.Canvas; }
    // A copy of the picture the screen shows.
    QImage Image() const;

    int32_t ClientWidth() const { return width(); }
    int32_t ClientHeight() const { return height(); }
    TColor BtnFace() const;
    char32_t DecimalSeparator() const { return FDecimalSeparator; }

    // Maximizes the window, whatever state other programs left it in, and
    // calls Then on the window's thread once the window system has given it
    // its new size and place, or after MaximizeWait: on X11, Wayland and even
    // offscreen they change only later, and with no window manager never. A
    // window maximized already calls Then at once. Closing the window drops
    // Then uncalled; so does another Maximize.
    void Maximize(std::function<void()> Then);
    bool Maximizing() const { return static_cast<bool>(FMaximize); }
    // Maximized as far as the screen shows it, not only as Qt last heard.
    bool LooksMaximized() const;
    // Copies the whole picture to the screen before returning.
    void RepaintNow();
    // Copies the picture to the screen around the child widgets only, before
    // returning: the buttons and boxes are not part of the picture, and a box
    // holding a pasted document takes longer to paint than a hundred thousand
    // markers.
    void RepaintPicture();

    // Lends the drawing, grown to cover Width x Height, to a press on another
    // thread: until TakeBackDrawing the window's thread leaves it alone, and
    // the press's thread shows it with PresentDrawing.
    TDrawing& LendDrawing(int32_t Width, int32_t Height);
    // The press that had the drawing has ended and its thread is gone: the
    // drawing is the window's again.
    void TakeBackDrawing();
    // What a repaint covers: the picture around the child widgets, or the
    // whole window with them (which paint over the picture where they are,
    // their rounded corners letting it show through).
    enum class TRepaint { Picture, Window };
    // From the thread that has the drawing: hands what was drawn since the
    // last time over to the screen, and has the window's thread repaint it
    // soon. An unchanged drawing is not copied, nor repainted unless Window
    // is asked for.
    void PresentDrawing(TRepaint Repaint);
    // On the window's thread, with the drawing at home: the same for the
    // picture, repainted before returning.
    void ShowDrawing();

    // Shows an error's message in a modal box owned by this window, and
    // returns while the box shows. Copying from the box (Ctrl+C) gives the
    // whole text, however little it shows.
    void ShowError(std::string_view Message);
    // Replaces the modal box, e.g. to record the errors instead (Caption, Text).
    using TErrorDisplay = std::function<void(const std::string&, const std::string&)>;
    void SetErrorDisplay(TErrorDisplay Display) { FErrorDisplay = std::move(Display); }

    // The picture as assistive technology sees it (window/FormAccessible.h).
    TClientPicture* AccessiblePicture() const { return FClientPicture; }
    // Tells assistive technology what the picture shows now, in words: the
    // picture's description, and the window's too, since a screen reader
    // reads out a changed description only of the focused control or of
    // what contains it.
    void DescribePicture(const QString& Description);
    // The texts drawn since the last call, in order (TQtText::TakeWritten);
    // with the drawing at home.
    std::vector<std::string> TakeTextsWritten() { return FDrawing.Text.TakeWritten(); }

    static constexpr std::chrono::milliseconds MaximizeWait{500};
    // How long the window may keep its old place once it has its new size.
    static constexpr std::chrono::milliseconds MoveWait{100};

protected:
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void moveEvent(QMoveEvent* Event) override;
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
    // Calls the maximize's Then once the window has settled or waited long
    // enough; the window reports its geometry, and a timer polls for it.
    void CheckMaximized();

    // Lent to a press between LendDrawing and TakeBackDrawing (see TForm1's
    // FPress for what passes between the threads).
    TDrawing FDrawing;
    bool FDrawingLent = false;
    bool FFontChanged = false; // while the drawing was lent
    // The picture the screen shows, and its memory as a QImage (made again
    // when it grows). FPictureLock is held for every read, copy into or
    // growth of them, on whichever thread.
    TPixelImage FPicture;
    QImage FView;
    mutable std::mutex FPictureLock;
    // The repaint a queued call is to do (a TRepaint, one more than its
    // value); 0 when none is queued.
    std::atomic<int> FRepaintQueued{0};

    char32_t FDecimalSeparator = U'.';
    TErrorDisplay FErrorDisplay;

    struct TMaximizeWait {
        QSize Before;
        std::chrono::steady_clock::time_point Asked;
        std::optional<std::chrono::steady_clock::time_point> Resized;
        std::function<void()> Then;
    };
    std::optional<TMaximizeWait> FMaximize;
    QTimer* FMaximizePoll;
    std::unique_ptr<TWindowWatch> FWatch;
    TClientPicture* FClientPicture;
};

// The decimal separator a locale reports, when it is one character; "." when
// it is empty, longer, or not a valid character.
char32_t DecimalSeparatorOf(const QString& DecimalPoint);
