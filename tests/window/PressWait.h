#pragma once

#include "window/UVorbel.h"

#include <QEventLoop>
#include <QObject>
#include <QTimer>

// Runs the event loop until the window's next PressEnded, for at most a
// minute; false when it did not come.
inline bool WaitForPressEnd(TForm1& Form) {
    QEventLoop Loop;
    bool Ended = false;
    const auto Connection = QObject::connect(&Form, &TForm1::PressEnded, &Loop, [&] {
        Ended = true;
        Loop.quit();
    });
    QTimer::singleShot(60000, &Loop, &QEventLoop::quit);
    Loop.exec();
    QObject::disconnect(Connection);
    return Ended;
}
