#include "window/UVorbel.h"

#include "window/FormAccessible.h"
#include "window/PressesWindow.h"
#include "window/SaveThread.h"
#include "window/SystemMemory.h"
#include "window/SystemThreads.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QPixmap>
#include <QSaveFile>
#include <QShortcut>
#include <QStandardPaths>
#include <QStringList>

#include <atomic>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

std::unique_ptr<TNormalRN> NormalRN;

namespace {

// Writes all of Data, or fails with the file's error set: a write cut short
// (the disk filling up, say) is tried again for the rest, which then reports
// why.
bool WriteAll(QSaveFile& File, std::string_view Data) {
    while (!Data.empty()) {
        const qint64 Written = File.write(Data.data(), static_cast<qint64>(Data.size()));
        if (Written <= 0)
            return false;
        Data.remove_prefix(static_cast<std::size_t>(Written));
    }
    return true;
}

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
    ShowDrawing();
    // The labels are painted beside the boxes, so the boxes carry their
    // captions as names; the labels are no results to describe.
    NEdit->setAccessibleName(QString::fromUtf8(design::Label1.Caption));
    REdit->setAccessibleName(QString::fromUtf8(design::Label2.Caption));
    AccessiblePicture()->SetName(QString::fromUtf8(PictureName));
    TakeTextsWritten();

    connect(ExitButton, &QPushButton::clicked, this, [this] { ExitButtonClick(); });
    connect(GOButton, &QPushButton::clicked, this, [this] { GOButtonClick(); });

    // The extras are reached from the client area, which the keyboard
    // reaches last: after the controls in their designed order.
    setFocusPolicy(Qt::TabFocus);
    setTabOrder(REdit, this);
    ClientMenu = new QMenu(this);
    CopyPictureAction = ClientMenu->addAction(QStringLiteral("Copy picture"));
    CopyPictureAction->setShortcut(QKeySequence::Copy);
    SavePictureAction = ClientMenu->addAction(QStringLiteral("Save picture…"));
    SavePictureAction->setShortcut(QKeySequence::Save);
    SaveSampleAction = ClientMenu->addAction(QStringLiteral("Save sample as CSV…"));
    PressesAction = ClientMenu->addAction(QStringLiteral("Presses…"));
    connect(CopyPictureAction, &QAction::triggered, this, [this] { CopyPicture(); });
    connect(SavePictureAction, &QAction::triggered, this, [this] { SavePicture(); });
    connect(SaveSampleAction, &QAction::triggered, this, [this] { SaveSample(); });
    connect(PressesAction, &QAction::triggered, this, [this] { ShowPresses(); });
    SaveSampleAction->setEnabled(false);
    // In an edit box Ctrl+C copies its text (the box takes the key first),
    // and neither key touches the picture.
    for (const auto& [Keys, Act] :
         {std::pair{QKeySequence(QKeySequence::Copy), &TForm1::CopyPicture},
          std::pair{QKeySequence(QKeySequence::Save), &TForm1::SavePicture}}) {
        auto* Shortcut = new QShortcut(Keys, this);
        connect(Shortcut, &QShortcut::activated, this, [this, Act = Act] {
            if (!FocusInEditBox())
                (this->*Act)();
        });
    }

    FormCreate();
}

TForm1::~TForm1() {
    StopPress();
    FSampleSave.reset();
}

void TForm1::FormCreate() {
    NormalRN = std::make_unique<TNormalRN>();
    NormalRN->Init();
    // A new run keeps no press of an earlier one.
    FPresses.Clear();
}

void TForm1::FormClose() {
    // The press still has the generator: it stops first, at its next
    // progress report.
    StopPress();
    NormalRN.reset();
    // A sample still being written is not left half done: no file.
    FSampleSave.reset();
    FPresses.Clear();
    UpdateSampleAction();
    if (FPressesWindow != nullptr)
        FPressesWindow->close();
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
    Input.Threads = PressThreads();
    return Input;
}

void TForm1::GOButtonClick() {
    StartPress();
}

void TForm1::StartPress(std::optional<TPressInput> Input) {
    // GO is disabled while a press runs; a click that comes all the same
    // (from a test, say) is dropped too.
    if (FState != TPressState::Idle || NormalRN == nullptr)
        return;
    FState = TPressState::Maximizing;
    // A disabled button hands the focus on to the R box, which would then
    // take the keys meant for GO: the window holds it meanwhile instead.
    FGOHadFocus = focusWidget() == GOButton;
    if (FGOHadFocus)
        setFocus(Qt::OtherFocusReason);
    GOButton->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Maximize([this, Input = std::move(Input)] { RunPress(Input ? *Input : PressInput()); });
}

void TForm1::RunPress(const TPressInput& Input) {
    FState = TPressState::Running;
    const uint64_t Serial = ++FSerial;
    const int32_t Width = ClientWidth();
    const int32_t Height = ClientHeight();
    TDrawing& Drawing = LendDrawing(Width, Height);
    Drawing.Text.TakeWritten();
    FPress = std::make_unique<TPressThread>(
        Drawing.Canvas, Width, Height, Input, *NormalRN, FPresses.Next(),
        [this](bool Whole) { PresentDrawing(Whole ? TRepaint::Window : TRepaint::Picture); },
        [this, Serial] {
            QMetaObject::invokeMethod(
                this, [this, Serial] { PressThreadEnded(Serial); }, Qt::QueuedConnection);
        });
}

void TForm1::PressThreadEnded(uint64_t Serial) {
    if (FState != TPressState::Running || Serial != FSerial)
        return;
    FPress->Join();
    const TPressResult Result = FPress->Result();
    FPresses.Add(std::move(FPress->Record()));
    FPress.reset();
    TakeBackDrawing();
    ShowDrawing();
    EndBusy();
    // With the focus back where it was, and before an error box takes it.
    if (const QString Results = PressResultsText(TakeTextsWritten()); !Results.isEmpty())
        DescribePicture(Results);
    UpdateSampleAction();
    if (FPressesWindow != nullptr)
        FPressesWindow->Refresh();
    // Nothing is thrown into the event loop: whatever ended the press early
    // is shown over the picture drawn so far, and the window takes the next
    // press.
    if (Result.Error)
        ShowError(*Result.Error);
    emit PressEnded(Result);
}

void TForm1::EndBusy() {
    FState = TPressState::Idle;
    QApplication::restoreOverrideCursor();
    GOButton->setEnabled(true);
    // Back to GO unless the user has put the focus elsewhere meanwhile.
    if (FGOHadFocus && focusWidget() == this)
        GOButton->setFocus(Qt::OtherFocusReason);
    FGOHadFocus = false;
}

void TForm1::StopPress() {
    if (FState == TPressState::Idle)
        return;
    if (FPress) {
        FPress->Stop();
        FPress.reset();
        TakeBackDrawing();
    }
    EndBusy();
}

int64_t TForm1::PictureNumber() const {
    return FPresses.Count() + (Pressing() ? 1 : 0);
}

bool TForm1::FocusInEditBox() const {
    const QWidget* Focus = focusWidget();
    return Focus == NEdit || Focus == REdit;
}

void TForm1::ShowClientMenu(QPoint At) {
    ClientMenu->popup(mapToGlobal(At));
}

void TForm1::contextMenuEvent(QContextMenuEvent* Event) {
    // From the keyboard the menu opens at the top left of the plot area.
    const QPoint At = Event->reason() == QContextMenuEvent::Keyboard
                          ? QPoint(8, GOButton->height() + 8)
                          : Event->pos();
    ShowClientMenu(At);
    Event->accept();
}

void TForm1::keyPressEvent(QKeyEvent* Event) {
    // The Menu key and its stand-in Shift+F10 open the menu of the edit box
    // that has the focus, or else the client area's.
    if ((Event->key() == Qt::Key_Menu && Event->modifiers() == Qt::NoModifier) ||
        (Event->key() == Qt::Key_F10 && Event->modifiers() == Qt::ShiftModifier)) {
        if (FocusInEditBox()) {
            QWidget* Box = focusWidget();
            const QPoint At = Box->rect().center();
            QContextMenuEvent Menu(QContextMenuEvent::Keyboard, At, Box->mapToGlobal(At));
            QApplication::sendEvent(Box, &Menu);
        } else {
            ShowClientMenu(QPoint(8, GOButton->height() + 8));
        }
        Event->accept();
        return;
    }
    TForm::keyPressEvent(Event);
}

QImage TForm1::ClientPicture() {
    return grab().toImage();
}

void TForm1::CopyPicture() {
    const QImage Picture = ClientPicture();
    auto* Data = new QMimeData;
    QByteArray Png;
    QBuffer Buffer(&Png);
    Buffer.open(QIODevice::WriteOnly);
    Picture.save(&Buffer, "PNG");
    Data->setData(QStringLiteral("image/png"), Png);
    Data->setImageData(Picture);
    QApplication::clipboard()->setMimeData(Data);
}

QString TForm1::AskSavePath(const QString& Title, const std::string& Name, const QString& Filter,
                            QWidget* Over) {
    const QString File = QString::fromStdString(Name);
    // For tests driving the real program: the file goes into this folder
    // under the name the dialog would propose, and no dialog shows.
    if (const char* Folder = std::getenv("PVORBEL_TEST_SAVE_DIR"); Folder != nullptr && *Folder)
        return QDir(QString::fromLocal8Bit(Folder)).filePath(File);
    if (FSaveFolder.isEmpty()) {
        FSaveFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (FSaveFolder.isEmpty() || !QDir(FSaveFolder).exists())
            FSaveFolder = QDir::homePath();
    }
    const QString Path =
        QFileDialog::getSaveFileName(Over, Title, QDir(FSaveFolder).filePath(File), Filter);
    if (!Path.isEmpty())
        FSaveFolder = QFileInfo(Path).absolutePath();
    return Path;
}

bool TForm1::SaveFile(const QString& Path, const std::function<bool(QSaveFile&)>& Write) {
    TSaveThread Save(
        Path, [&Write](QSaveFile& File, const std::atomic<bool>&) { return Write(File); }, [] {});
    Save.Join();
    if (Save.Failure())
        ShowSaveFailure(Path, *Save.Failure());
    return !Save.Failure();
}

void TForm1::ShowSaveFailure(const QString& Path, const QString& Reason) {
    ShowError("Could not save \"" + QDir::toNativeSeparators(Path).toStdString() +
              "\": " + Reason.toStdString());
}

void TForm1::UpdateSampleAction() {
    SaveSampleAction->setEnabled(FPresses.LastSample() != nullptr && !FSampleSave);
}

void TForm1::SavePicture() {
    const QImage Picture = ClientPicture();
    const QString Path =
        AskSavePath(QStringLiteral("Save picture"), PictureFileName(PictureNumber()),
                    QStringLiteral("PNG image (*.png)"), this);
    if (Path.isEmpty())
        return;
    SaveFile(Path, [&Picture](QSaveFile& File) { return Picture.save(&File, "PNG"); });
}

void TForm1::SaveSample() {
    const TPressRecord* Last = FPresses.LastSample();
    if (Last == nullptr || FSampleSave)
        return;
    const TPressRecord Press = *Last;
    const QString Path =
        AskSavePath(QStringLiteral("Save sample as CSV"), SampleFileName(Press.Number),
                    QStringLiteral("CSV file (*.csv)"), this);
    if (Path.isEmpty() || FSampleSave)
        return;
    FSampleSave = std::make_unique<TSaveThread>(
        Path,
        [Press](QSaveFile& File, const std::atomic<bool>& Stop) {
            return WriteSampleCsv(Press, [&File, &Stop](std::string_view Piece) {
                return !Stop.load(std::memory_order_relaxed) && WriteAll(File, Piece);
            });
        },
        [this] {
            QMetaObject::invokeMethod(
                this, [this] { SampleSaveThreadEnded(); }, Qt::QueuedConnection);
        });
    UpdateSampleAction();
}

void TForm1::SampleSaveThreadEnded() {
    // A save stopped by the close has gone before its end arrives.
    if (!FSampleSave)
        return;
    FSampleSave->Join();
    const QString Path = FSampleSave->Path();
    const std::optional<QString> Failure = FSampleSave->Failure();
    FSampleSave.reset();
    UpdateSampleAction();
    if (Failure)
        ShowSaveFailure(Path, *Failure);
    emit SampleSaveEnded();
}

void TForm1::SavePresses() {
    const std::string Text = PressesCsv(FPresses.Computed());
    const QString Path =
        AskSavePath(QStringLiteral("Save presses as CSV"), std::string(PressesFileName),
                    QStringLiteral("CSV file (*.csv)"),
                    FPressesWindow != nullptr ? static_cast<QWidget*>(FPressesWindow) : this);
    if (Path.isEmpty())
        return;
    SaveFile(Path, [&Text](QSaveFile& File) { return WriteAll(File, Text); });
}

void TForm1::ShowPresses() {
    if (FPressesWindow == nullptr) {
        FPressesWindow = new TPressesWindow(FPresses, this);
        // Only the main window's close ends the program.
        FPressesWindow->setAttribute(Qt::WA_QuitOnClose, false);
        connect(FPressesWindow, &TPressesWindow::SaveRequested, this, [this] { SavePresses(); });
        // Room for a dozen rows above the plot.
        FPressesWindow->resize(FPressesWindow->sizeHint().expandedTo(QSize(700, 600)));
    }
    FPressesWindow->Refresh();
    FPressesWindow->show();
    FPressesWindow->raise();
    FPressesWindow->activateWindow();
}

QString PressResultsText(const std::vector<std::string>& Written) {
    QStringList Texts;
    for (const std::string& Text : Written) {
        const QString Words = QString::fromStdString(Text).simplified();
        if (!Words.isEmpty())
            Texts.append(Words);
    }
    return Texts.join(QStringLiteral("; "));
}
