// Test programs run with a Qt application (offscreen unless a platform is set),
// so that event loops, timers and coroutines work as in the application.

#include <QGuiApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv) {
    // Without an X display, tests that ask for one run offscreen and skip themselves.
    const bool wantsX = qgetenv("QT_QPA_PLATFORM") == "xcb";
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || (wantsX && qEnvironmentVariableIsEmpty("DISPLAY")))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
