#pragma once

// A push button that Enter clicks as well as Space while it has the focus, as
// buttons do on the platform the program comes from.

#include <QPushButton>
#include <QString>

class QKeyEvent;
class QWidget;

class TButton final : public QPushButton {
public:
    TButton(const QString& Caption, QWidget* Parent);

protected:
    void keyPressEvent(QKeyEvent* Event) override;
};
