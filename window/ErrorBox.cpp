#include "window/ErrorBox.h"

#include "rtl/Text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>

namespace {

bool IsLineBreak(QChar C) {
    switch (C.unicode()) {
    case u'\n':
    case u'\v':
    case u'\f':
    case u'\r':
    case u'\u0085':
    case u'\u2028':
    case u'\u2029':
        return true;
    default:
        return false;
    }
}

// Isolated after shortening, so that the isolates are balanced in what is
// shown.
QString Isolated(const QString& Shown) {
    return QString::fromStdString(IsolateQuotedText(Shown.toStdString()));
}

} // namespace

TErrorBox::TErrorBox(const QString& Caption, const QString& Text, QWidget* Owner)
    : QMessageBox(QMessageBox::Critical, Caption, ShownErrorText(Text), QMessageBox::Ok, Owner),
      FText(Text) {
    // A message quotes what was typed: "<b>" must show as typed, not bold.
    setTextFormat(Qt::PlainText);
}

void TErrorBox::keyPressEvent(QKeyEvent* Event) {
    if (Event->matches(QKeySequence::Copy)) {
        QGuiApplication::clipboard()->setText(FText);
        return;
    }
    QMessageBox::keyPressEvent(Event);
}

QString ShownErrorText(const QString& Text) {
    // Both ends are walked by whole characters, so a surrogate pair is never
    // cut; when the two ends meet, the text is shown as it is.
    qsizetype Head = 0;
    for (qsizetype Chars = 0, Breaks = 0; Head < Text.size(); ++Chars) {
        const QChar C = Text[Head];
        if (Chars == ErrorBoxKeep || (IsLineBreak(C) && Breaks == ErrorBoxKeepLines))
            break;
        Breaks += IsLineBreak(C);
        Head += C.isHighSurrogate() && Head + 1 < Text.size() && Text[Head + 1].isLowSurrogate()
                    ? 2
                    : 1;
    }
    qsizetype Tail = Text.size();
    for (qsizetype Chars = 0, Breaks = 0; Tail > Head; ++Chars) {
        const QChar C = Text[Tail - 1];
        if (Chars == ErrorBoxKeep || (IsLineBreak(C) && Breaks == ErrorBoxKeepLines))
            break;
        Breaks += IsLineBreak(C);
        Tail -= C.isLowSurrogate() && Tail - 2 >= Head && Text[Tail - 2].isHighSurrogate() ? 2 : 1;
    }
    // An ellipsis for a single character would hide it for nothing.
    if (Tail - Head <= 1)
        return Isolated(Text);
    return Isolated(Text.first(Head) + QChar(0x2026) + Text.sliced(Tail));
}
