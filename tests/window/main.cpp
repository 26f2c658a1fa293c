#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>

int main(int argc, char* argv[]) {
    // Widgets need a platform even when the tests run without a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication Application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
