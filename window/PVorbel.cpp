/*
 * Starts the application, shows the main window and runs its event loop.
 */
#include "window/UVorbel.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication Application(argc, argv);
    TForm1 Form1;
    Form1.show();
    return QApplication::exec();
}
