#pragma once

// The Presses window: every press of the run that computed r, as a table and
// as the plot of their r values, kept up to date while it is open, and its
// "Save as CSV…" button. A window of its own beside the main window, which
// owns it and does the saving.

#include "press/Presses.h"
#include "window/QtText.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <span>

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

// The plot in words, for screen readers: each press's r and the R typed for
// it, oldest first ("press 1: r = 0.56105, R = 0.5; press 2: …"), then the
// plot's explaining line.
QString PlotText(std::span<const TPressRecord> Presses);
