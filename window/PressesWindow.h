#pragma once

// The Presses window: every press of the run that computed r, as a table and
// as the plot of their r values, kept up to date while it is open, and its
// "Save as CSV…" button. A window of its own beside the main window, which
// owns it and does the saving.

#include "press/Presses.h"
#include "window/QtText.h"

#include <QImage>
#include <QWidget>

class QLabel;
class QPushButton;
class QTableWidget;

class TPressesWindow final : public QWidget {
    Q_OBJECT

public:
    // Log is the main window's, and outlives this window.
    TPressesWindow(const TPressLog& Log, QWidget* Owner);

    QTableWidget* Table;
    QLabel* Plot;
    QPushButton* SaveButton;

    // Shows the log as it is now.
    void Refresh();
    // The plot as last drawn, at the screen's device-pixel ratio.
    QImage PlotImage() const { return FPlotImage; }

signals:
    void SaveRequested();

protected:
    void changeEvent(QEvent* Event) override;
    void showEvent(QShowEvent* Event) override;

private:
    void DrawPlot();

    const TPressLog& FLog;
    QImage FPlotImage;
};
