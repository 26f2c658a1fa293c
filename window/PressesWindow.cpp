/*
 * Shows the press log as a table of six read-only columns with a plot below it. The constructor
 * lays out the table, plot and button and fills them once. Refresh rebuilds every row from the
 * log's computed presses and then redraws the plot. DrawPlot paints the presses plot into a pixel
 * image at the window's device-pixel ratio and keeps a copy as the label's pixmap. It runs again
 * when the font changes or the window is shown, and the button only emits SaveRequested.
 */
#include "window/PressesWindow.h"

#include "press/PixelCanvas.h"
#include "press/PixelImage.h"
#include "press/PressesPlot.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>
#include <QTableWidgetItem>
#include <QVBoxLayout>

#include <string>

namespace {

// A table cell that can be selected but not edited; Number right-aligns it.
QTableWidgetItem* Cell(const std::string& Text, bool Number) {
    auto* Item = new QTableWidgetItem(QString::fromStdString(Text));
    Item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    if (Number)
        Item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return Item;
}

} // namespace

TPressesWindow::TPressesWindow(const TPressLog& Log, QWidget* Owner)
    : QWidget(Owner, Qt::Window), Table(new QTableWidget(0, 6, this)), Plot(new QLabel(this)),
      SaveButton(new QPushButton(QStringLiteral("Save as CSV…"), this)), FLog(Log) {
    setWindowTitle(QStringLiteral("Presses"));

    Table->setHorizontalHeaderLabels({QStringLiteral("Press"), QStringLiteral("N"),
                                      QStringLiteral("R"), QStringLiteral("r"), QStringLiteral("a"),
                                      QStringLiteral("b")});
    Table->verticalHeader()->setVisible(false);
    Table->setSelectionBehavior(QAbstractItemView::SelectRows);
    Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table for the button; the arrows go from cell to cell.
    Table->setTabKeyNavigation(false);
    Table->horizontalHeader()->setStretchLastSection(true);
    Table->setMinimumHeight(160);

    Plot->setFixedSize(PlotWidth, PlotHeight);

    auto* Buttons = new QHBoxLayout;
    Buttons->addStretch();
    Buttons->addWidget(SaveButton);
    auto* Layout = new QVBoxLayout(this);
    Layout->addWidget(Table, 1);
    Layout->addWidget(Plot, 0, Qt::AlignHCenter);
    Layout->addLayout(Buttons);

    connect(SaveButton, &QPushButton::clicked, this, &TPressesWindow::SaveRequested);
    Refresh();
}

void TPressesWindow::Refresh() {
    const auto Presses = FLog.Computed();
    // Setting the row count first drops rows past the log's length and makes room for new ones, so
    // the loop only has to fill cells.
    Table->setRowCount(static_cast<int>(Presses.size()));
    int Row = 0;
    for (const TPressRecord& P : Presses) {
        Table->setItem(Row, 0, Cell(std::to_string(P.Number), true));
        // A press without N shows an empty cell.
        Table->setItem(Row, 1, Cell(P.N ? std::to_string(*P.N) : std::string(), true));
        Table->setItem(Row, 2, Cell(P.RText, true));
        Table->setItem(Row, 3, Cell(P.CoefficientText, true));
        Table->setItem(Row, 4, Cell(P.AText, true));
        Table->setItem(Row, 5, Cell(P.BText, true));
        ++Row;
    }
    // The newest press is the last row, so it is scrolled into view.
    if (Row > 0)
        Table->scrollToItem(Table->item(Row - 1, 0));
    SaveButton->setEnabled(Row > 0);
    DrawPlot();
}

void TPressesWindow::DrawPlot() {
    TPixelImage Image(TPixelOrder::Xrgb, RatioOf(devicePixelRatioF()));
    Image.Reset(PlotWidth, PlotHeight, clWhite);
    TQtText Text(font());
    TPixelCanvas Canvas(Image, Text);
    DrawPressesPlot(Canvas, PlotWidth, PlotHeight, FLog.Computed());
    // PixelView shares Image's memory, which goes at the end of this method, so the picture is
    // copied out.
    FPlotImage = PixelView(Image).copy();
    // The pixmap takes the screen's own ratio in place of the fraction it was drawn at.
    FPlotImage.setDevicePixelRatio(devicePixelRatioF());
    Plot->setPixmap(QPixmap::fromImage(FPlotImage));
}

void TPressesWindow::changeEvent(QEvent* Event) {
    // The plot's text is drawn in the window's font.
    if (Event->type() == QEvent::FontChange)
        DrawPlot();
    QWidget::changeEvent(Event);
}

void TPressesWindow::showEvent(QShowEvent* Event) {
    // Shown, the window has its screen and so its device-pixel ratio.
    DrawPlot();
    QWidget::showEvent(Event);
}
