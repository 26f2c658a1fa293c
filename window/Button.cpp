#include "window/Button.h"

#include <QKeyEvent>

TButton::TButton(const QString& Caption, QWidget* Parent) : QPushButton(Caption, Parent) {}

void TButton::keyPressEvent(QKeyEvent* Event) {
    const bool Enter = Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter;
    // The keypad's Enter carries the keypad modifier; Ctrl+Enter and the like
    // stay what they are.
    const Qt::KeyboardModifiers Others = Event->modifiers() & ~Qt::KeypadModifier;
    if (Enter && Others == Qt::NoModifier) {
        // A key held down clicks once, as Space does.
        if (!Event->isAutoRepeat())
            click();
        Event->accept();
        return;
    }
    QPushButton::keyPressEvent(Event);
}
