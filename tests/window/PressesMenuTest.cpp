// The extras of the main window: the client area's menu, reached by mouse and
// keyboard; the picture copied and saved; the last sample and the presses
// saved as CSV, whole or not at all; the Presses window kept up to date. The
// designed window stays as it is: the client area only joins the tab order
// last.

#include "press/Presses.h"
#include "press/PressesPlot.h"
#include "window/PressesWindow.h"
#include "window/UVorbel.h"

#include "Pixels.h"
#include "RecordedForm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Saves go into a fresh folder under the names the dialogs would propose.
struct TSaveFolder {
    QTemporaryDir Dir;
    TSaveFolder() { qputenv("PVORBEL_TEST_SAVE_DIR", Dir.path().toLocal8Bit()); }
    ~TSaveFolder() { qunsetenv("PVORBEL_TEST_SAVE_DIR"); }
    QString File(const std::string& Name) const {
        return Dir.filePath(QString::fromStdString(Name));
    }
    QStringList Entries() const {
        return QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }
};

std::string ReadAll(const QString& Path) {
    QFile File(Path);
    if (!File.open(QIODevice::ReadOnly))
        return "(cannot read " + Path.toStdString() + ")";
    return File.readAll().toStdString();
}

std::string SampleText(const TPressRecord& Press) {
    std::string Text;
    WriteSampleCsv(Press, [&Text](std::string_view Piece) {
        Text += Piece;
        return true;
    });
    return Text;
}

// Saves the last sample, and returns once the save has ended.
void SaveSampleAndWait(TForm1& Form) {
    QEventLoop Loop;
    bool Ended = false;
    const auto Connection = QObject::connect(&Form, &TForm1::SampleSaveEnded, &Loop, [&] {
        Ended = true;
        Loop.quit();
    });
    Form.SaveSampleAction->trigger();
    if (Form.SavingSample()) {
        QTimer::singleShot(60000, &Loop, &QEventLoop::quit);
        Loop.exec();
        EXPECT_TRUE(Ended) << "the save did not end within a minute";
    }
    QObject::disconnect(Connection);
}

std::vector<std::string> MenuTexts(const QMenu& Menu) {
    std::vector<std::string> Texts;
    for (const QAction* A : Menu.actions())
        Texts.push_back(A->text().toStdString());
    return Texts;
}

void CloseMenu(TForm1& Form) {
    Form.ClientMenu->close();
    QApplication::processEvents();
}

TEST(ClientMenu, ItemsInOrderAndTheSampleOnlyOnceAPressHasDrawnIt) {
    TRecordedForm F;
    EXPECT_EQ(MenuTexts(*F.Form.ClientMenu),
              (std::vector<std::string>{"Copy picture", "Save picture…", "Save sample as CSV…",
                                        "Presses…"}));
    struct TStep {
        const char* N;
        const char* R;
        bool SampleEnabled;
    };
    // Before any press; a press that fails before its points; one that draws
    // its points; a later one that fails before its points leaves the
    // earlier sample to save.
    F.Form.ShowClientMenu(QPoint(100, 100));
    EXPECT_FALSE(F.Form.SaveSampleAction->isEnabled());
    CloseMenu(F.Form);
    for (const TStep S :
         {TStep{"5", "1.5", false}, TStep{"5", "0.0", true}, TStep{"x", "0", true}}) {
        F.Press(S.N, S.R);
        F.Form.ShowClientMenu(QPoint(100, 100));
        EXPECT_TRUE(F.Form.ClientMenu->isVisible());
        EXPECT_EQ(F.Form.SaveSampleAction->isEnabled(), S.SampleEnabled) << S.N << " " << S.R;
        CloseMenu(F.Form);
    }
}

// The right button, the Menu key and Shift+F10 open the client area's menu;
// in an edit box the keys are the box's. The picture stays as it was.
TEST(ClientMenu, OpensByMouseAndKeyboardAndLeavesThePictureAlone) {
    TRecordedForm F;
    F.Press("5", "0.0");
    const QImage Before = F.Form.Image();
    const QPoint Plot(300, 150);

    QTest::mouseClick(F.Form.windowHandle(), Qt::RightButton, Qt::NoModifier, Plot);
    EXPECT_TRUE(F.Form.ClientMenu->isVisible()) << "right button";
    CloseMenu(F.Form);

    for (QWidget* Focus :
         {static_cast<QWidget*>(&F.Form), static_cast<QWidget*>(F.Form.GOButton)}) {
        Focus->setFocus();
        QTest::keyClick(Focus, Qt::Key_F10, Qt::ShiftModifier);
        EXPECT_TRUE(F.Form.ClientMenu->isVisible()) << "Shift+F10";
        CloseMenu(F.Form);
        QTest::keyClick(Focus, Qt::Key_Menu);
        EXPECT_TRUE(F.Form.ClientMenu->isVisible()) << "Menu key";
        CloseMenu(F.Form);
    }
    F.Form.NEdit->setFocus();
    QTest::keyClick(F.Form.NEdit, Qt::Key_Menu);
    EXPECT_FALSE(F.Form.ClientMenu->isVisible()) << "the Menu key in an edit box";
    // The box's own menu is open now; close whatever popped up.
    if (QWidget* Popup = QApplication::activePopupWidget())
        Popup->close();
    EXPECT_EQ(F.Form.Image(), Before);
}

// The client area is the last stop of the tab order, after the designed four.
TEST(ClientMenu, TheClientAreaIsTheLastTabStop) {
    TRecordedForm F;
    F.Form.REdit->setFocus();
    QTest::keyClick(F.Form.REdit, Qt::Key_Tab);
    EXPECT_EQ(F.Form.focusWidget(), &F.Form);
    QTest::keyClick(&F.Form, Qt::Key_Tab);
    EXPECT_EQ(F.Form.focusWidget(), F.Form.ExitButton);
}

// Ctrl+C puts the client area on the clipboard as a PNG where the focus is
// not in an edit box; in one it copies the box's text.
TEST(CopyPicture, CtrlCCopiesThePictureOutsideTheEditBoxes) {
    TRecordedForm F;
    F.Press("5", "0.0");
    QClipboard* Clipboard = QApplication::clipboard();

    Clipboard->clear();
    F.Form.NEdit->setFocus();
    F.Form.NEdit->selectAll();
    QTest::keyClick(F.Form.NEdit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard->text(), "5");
    EXPECT_FALSE(Clipboard->mimeData()->hasFormat("image/png"));

    F.Form.GOButton->setFocus();
    QTest::keyClick(F.Form.GOButton, Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(Clipboard->mimeData()->hasFormat("image/png"));
    QImage Png;
    ASSERT_TRUE(Png.loadFromData(Clipboard->mimeData()->data("image/png"), "PNG"));
    const QImage Client = F.Form.ClientPicture();
    EXPECT_EQ(Png.size(), Client.size());
    EXPECT_EQ(Png.convertToFormat(QImage::Format_RGB32),
              Client.convertToFormat(QImage::Format_RGB32));
    // The picture is the window's: where no control covers it, the same pixels.
    const QImage Plot = F.Form.Image();
    const QRect Below(0, 30, F.Form.width(), F.Form.height() - 30);
    EXPECT_EQ(Png.copy(Below).convertToFormat(QImage::Format_RGB32),
              Plot.copy(Below).convertToFormat(QImage::Format_RGB32));
}

TEST(SavePicture, CtrlSSavesThePressNumberedPictureOutsideTheEditBoxes) {
    TSaveFolder Folder;
    TRecordedForm F;
    F.Press("5", "0.0");
    F.Press("5", "0.0");
    F.Form.REdit->setFocus();
    QTest::keyClick(F.Form.REdit, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(Folder.Entries().isEmpty());
    F.Form.GOButton->setFocus();
    QTest::keyClick(F.Form.GOButton, Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(Folder.Entries(), QStringList{"pvorbel-press-2.png"});
    const QImage Saved(Folder.File("pvorbel-press-2.png"), "PNG");
    EXPECT_EQ(Saved.convertToFormat(QImage::Format_RGB32),
              F.Form.ClientPicture().convertToFormat(QImage::Format_RGB32));
    EXPECT_TRUE(F.Shown.empty());
}

// The sample of the last press that drew it, made again, as the core writes it.
TEST(SaveSample, TheLastDrawnSampleUnderItsPressNumber) {
    TSaveFolder Folder;
    TRecordedForm F;
    F.Press("5", "0.0");
    F.Press("7", "0.5");
    F.Press("5", "2"); // draws nothing
    SaveSampleAndWait(F.Form);
    ASSERT_EQ(Folder.Entries(), QStringList{"pvorbel-sample-2.csv"});
    ASSERT_NE(F.Form.Presses().LastSample(), nullptr);
    const std::string Text = ReadAll(Folder.File("pvorbel-sample-2.csv"));
    EXPECT_EQ(Text, SampleText(*F.Form.Presses().LastSample()));
    EXPECT_EQ(std::count(Text.begin(), Text.end(), '\n'), 8);
    EXPECT_EQ(F.Shown, std::vector<std::string>{"The value of R is not valid."});
}

// A file that cannot be written whole shows the system's reason in the error
// box, and leaves nothing under the name (an earlier file as it was) and no
// temporary file beside it.
TEST(SaveSample, AWriteErrorLeavesNoHalfWrittenFile) {
    TSaveFolder Folder;
    TRecordedForm F;
    F.Press("20000", "0.5"); // some 1.1 MB of text
    const QString Target = Folder.File("pvorbel-sample-1.csv");
    {
        QFile Earlier(Target);
        ASSERT_TRUE(Earlier.open(QIODevice::WriteOnly));
        Earlier.write("earlier\n");
    }
    // Files may not grow beyond 64 KiB: the write fails with EFBIG, as on a
    // full disk, instead of ending the process.
    rlimit Old{};
    getrlimit(RLIMIT_FSIZE, &Old);
    const auto OldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit Small = Old;
    Small.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &Small), 0);
    SaveSampleAndWait(F.Form);
    setrlimit(RLIMIT_FSIZE, &Old);
    std::signal(SIGXFSZ, OldHandler);

    ASSERT_EQ(F.Shown.size(), 1U);
    EXPECT_EQ(F.Shown[0].rfind("Could not save \"", 0), 0U) << F.Shown[0];
    EXPECT_NE(F.Shown[0].find("pvorbel-sample-1.csv\": "), std::string::npos) << F.Shown[0];
    EXPECT_NE(F.Shown[0].find("File too large"), std::string::npos) << F.Shown[0];
    EXPECT_EQ(Folder.Entries(), QStringList{"pvorbel-sample-1.csv"});
    EXPECT_EQ(ReadAll(Target), "earlier\n");
}

// While a long sample is written the window stays live and the item is
// disabled; closing the window then stops the save, leaving no file.
TEST(SaveSample, RunsBesideTheWindowAndStopsWithIt) {
    TSaveFolder Folder;
    TRecordedForm F;
    F.Press("2000000", "0.5");
    F.Form.SaveSampleAction->trigger();
    ASSERT_TRUE(F.Form.SavingSample());
    EXPECT_FALSE(F.Form.SaveSampleAction->isEnabled());
    QApplication::processEvents();
    F.Form.close();
    EXPECT_FALSE(F.Form.SavingSample());
    QApplication::processEvents();
    EXPECT_TRUE(Folder.Entries().isEmpty()) << Folder.Entries().join(' ').toStdString();
    EXPECT_TRUE(F.Shown.empty());
}

TEST(SaveSample, AFolderThatIsNotThereIsReported) {
    TSaveFolder Folder;
    qputenv("PVORBEL_TEST_SAVE_DIR", Folder.File("missing").toLocal8Bit());
    TRecordedForm F;
    F.Press("5", "0.0");
    SaveSampleAndWait(F.Form);
    ASSERT_EQ(F.Shown.size(), 1U);
    EXPECT_EQ(F.Shown[0].rfind("Could not save \"", 0), 0U) << F.Shown[0];
    EXPECT_TRUE(Folder.Entries().isEmpty());
}

std::vector<std::vector<std::string>> Rows(const QTableWidget& Table) {
    std::vector<std::vector<std::string>> Out;
    for (int R = 0; R < Table.rowCount(); ++R) {
        Out.emplace_back();
        for (int C = 0; C < Table.columnCount(); ++C)
            Out.back().push_back(Table.item(R, C) ? Table.item(R, C)->text().toStdString() : "?");
    }
    return Out;
}

// The Presses window lists the presses that computed r, as the main window
// showed them, and follows the presses while it is open; its CSV is the
// core's.
TEST(PressesWindow, ListsThePressesThatComputedRAndFollowsThem) {
    TSaveFolder Folder;
    TRecordedForm F;
    F.Press("5", "0.0");
    F.Form.PressesAction->trigger();
    TPressesWindow* W = F.Form.PressesWindow();
    ASSERT_NE(W, nullptr);
    EXPECT_TRUE(W->isVisible());
    EXPECT_EQ(W->windowTitle(), "Presses");
    ASSERT_EQ(W->Table->rowCount(), 1);
    const QImage OnePress = W->PlotImage();

    F.Press("5", "1.5"); // no r
    F.Press("5", "0.0"); // the stream's second sample
    F.Press("1", "0");   // no r
    F.Press("3", "1");
    EXPECT_EQ(Rows(*W->Table), (std::vector<std::vector<std::string>>{
                                   {"1", "5", "0.0", "-0.039834", "-0.0503804671", "-0.147217649"},
                                   {"3", "5", "0.0", "-0.64803", "-1.28552975", "0.134812584"},
                                   {"5", "3", "1", "1", "1", "0"}}));
    EXPECT_NE(W->PlotImage(), OnePress) << "the plot follows";
    EXPECT_EQ(W->PlotImage().width(), PlotWidth);

    W->SaveButton->click();
    ASSERT_EQ(Folder.Entries(), QStringList{"pvorbel-presses.csv"});
    EXPECT_EQ(ReadAll(Folder.File("pvorbel-presses.csv")), PressesCsv(F.Form.Presses().Computed()));
    EXPECT_EQ(F.Shown.size(), 2U) << "the two failed presses only";

    // Exit: the run ends with its list.
    F.Form.close();
    EXPECT_FALSE(W->isVisible());
    EXPECT_EQ(F.Form.Presses().Count(), 0);
}

} // namespace
