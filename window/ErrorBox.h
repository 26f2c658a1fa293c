#pragma once

// The modal box that shows an error's message: plain text, the error icon, an
// OK button. It shows a shortened text when the message is too long for a box,
// and sets apart what the user typed so that it cannot reorder the message's
// words, but copying (Ctrl+C) gives the message whole and as it is.

#include <QMessageBox>
#include <QString>

class QKeyEvent;
class QWidget;

class TErrorBox final : public QMessageBox {
public:
    TErrorBox(const QString& Caption, const QString& Text, QWidget* Owner);

protected:
    void keyPressEvent(QKeyEvent* Event) override;

private:
    QString FText;
};

// What the error box shows of its text: a text too long to read in a box (a
// whole pasted document quoted in a message, say) keeps its start and its end
// around an ellipsis. Laying out a million characters takes the box seconds,
// and a million line breaks would make it taller than any screen. Each end
// keeps at most ErrorBoxKeep characters and ErrorBoxKeepLines line breaks.
// Then the quoted text, if any, is isolated line by line (IsolateQuotedText).
inline constexpr qsizetype ErrorBoxKeep = 40;
inline constexpr qsizetype ErrorBoxKeepLines = 3;
QString ShownErrorText(const QString& Text);
