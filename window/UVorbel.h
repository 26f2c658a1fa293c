#pragma once

// The main window: the N and R boxes, the Exit and GO buttons, and the picture
// the GO press draws on the client area.

#include "core/URN.h"
#include "press/Design.h"
#include "press/GoPress.h"
#include "press/Presses.h"
#include "window/Button.h"
#include "window/Forms.h"
#include "window/PressThread.h"

#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QSaveFile;
class TPressesWindow;
class TSaveThread;

class TForm1 final : public TForm {
    Q_OBJECT

public:
    TForm1();
    ~TForm1() override;

    TButton* ExitButton;
    TLabel Label1;
    QLineEdit* NEdit;
    TButton* GOButton;
    TLabel Label2;
    QLineEdit* REdit;

    void ExitButtonClick();
    void GOButtonClick();
    void FormCreate();

    // What a press reads of the window as it starts.
    TPressInput PressInput() const;
    // A press as GO starts it: GO disabled and the busy cursor until it ends,
    // the window maximized first, then the press on a thread of its own with
    // Input, or with what the window holds then. PressEnded follows, after
    // whatever ended the press early has gone to the error display. Nothing
    // happens while a press runs already.
    void StartPress(std::optional<TPressInput> Input = std::nullopt);
    // From GO until PressEnded (or the window's close).
    bool Pressing() const { return FState != TPressState::Idle; }

    // The run's presses: every press is added as it ends.
    const TPressLog& Presses() const { return FPresses; }

    // The client area's menu (right button, the Menu key, Shift+F10) and its
    // items, in this order; Ctrl+C and Ctrl+S copy and save the picture
    // where the focus is not in an edit box.
    QMenu* ClientMenu;
    QAction* CopyPictureAction;
    QAction* SavePictureAction;
    QAction* SaveSampleAction;
    QAction* PressesAction;
    // Opens the menu at a point of the client area.
    void ShowClientMenu(QPoint At);

    // The client area as it stands, controls and all, as the screen shows it.
    QImage ClientPicture();
    void CopyPicture();
    void SavePicture();
    // The sample is made again and written on a thread of its own; the item
    // is disabled meanwhile, and SampleSaveEnded follows, after a failure has
    // gone to the error display.
    void SaveSample();
    bool SavingSample() const { return FSampleSave != nullptr; }
    void SavePresses();
    // Opens the Presses window, or brings it to the front.
    void ShowPresses();
    TPressesWindow* PressesWindow() const { return FPressesWindow; }

signals:
    // A press has ended and its picture is shown: completed, failed, or
    // stopped. Not sent for a press that the window's close stopped.
    void PressEnded(const TPressResult& Result);
    void SampleSaveEnded();

protected:
    void FormClose() override;
    void contextMenuEvent(QContextMenuEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;

private:
    enum class TPressState {
        Idle,
        Maximizing, // asked for; the press starts once the window has its size
        Running,    // on its thread
    };
    void RunPress(const TPressInput& Input);
    void PressThreadEnded(uint64_t Serial);
    // Ends the busy state GO started: GO enabled again, the normal cursor.
    void EndBusy();
    // Stops a press at its next progress report, and waits for its thread.
    void StopPress();
    // The number of the press the picture shows (or is drawing).
    int64_t PictureNumber() const;
    // Asks where to save a file, proposing Name in the folder used last;
    // empty when the user cancels.
    QString AskSavePath(const QString& Title, const std::string& Name, const QString& Filter,
                        QWidget* Over);
    // Writes a file under Path whole or not at all; a failure shows in the
    // error box with the system's reason.
    bool SaveFile(const QString& Path, const std::function<bool(QSaveFile&)>& Write);
    void ShowSaveFailure(const QString& Path, const QString& Reason);
    void SampleSaveThreadEnded();
    void UpdateSampleAction();
    bool FocusInEditBox() const;

    TPressState FState = TPressState::Idle;
    // Which press a queued end belongs to: one stopped by the close has
    // gone before its end arrives.
    uint64_t FSerial = 0;
    bool FGOHadFocus = false;
    // The press running, if any. What passes between the window's thread and
    // the press's, and how:
    // - the generator and the window's drawing are lent to the press as it
    //   starts, and are its thread's alone until that thread has been
    //   joined: the window's thread leaves them alone meanwhile;
    // - the press hands what it has drawn over to the screen through
    //   PresentDrawing, which copies it into the picture the screen shows
    //   under that picture's mutex, and asks for the repaint by a queued
    //   call;
    // - the window asks the press to stop through an atomic flag, which the
    //   press reads at each progress report;
    // - the press's end reaches the window's thread as a queued call, which
    //   joins the thread before it reads the press's result.
    // Nothing else is shared: the press works on a copy of its input.
    std::unique_ptr<TPressThread> FPress;

    TPressLog FPresses;
    TPressesWindow* FPressesWindow = nullptr;
    std::unique_ptr<TSaveThread> FSampleSave;
    QString FSaveFolder;
};

// The one generator: created and seeded by FormCreate, freed by FormClose.
extern std::unique_ptr<TNormalRN> NormalRN;

// The window font's family as designed; where it is missing, free fonts drawn
// to the same widths stand in for it.
inline constexpr const char* FormFontFamily = "ＭＳ Ｐゴシック";

// The picture's name for assistive technology, the same in the browser.
inline constexpr const char* PictureName = "The sample, the axes and the least-squares line";

// What a press wrote on the picture, as a screen reader is to read it: each
// text with its spaces trimmed and runs of them made one, the blank ones
// left out, joined by "; " ("R = 0.5; a = 1 b = 0"). Empty when the press
// wrote nothing, and the picture keeps its last description.
QString PressResultsText(const std::vector<std::string>& Written);
