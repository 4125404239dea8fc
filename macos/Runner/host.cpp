/*
 * Builds the host's objects in order of dependence, starts App in the window and runs the event
 * loop.
 */
#include "host.h"

#include "app_library.h"
#include "main_window.h"
#include "platform_application.h"
#include "quit_handshake.h"

#include "channel/binary_messenger.h"

#include <QGuiApplication>

#include <cstdio>

int runHost(int argc, char *argv[], const std::function<QString()> &appLibraryPath) {
    QGuiApplication application(argc, argv);
    configurePlatformApplication();

    zt::channel::BinaryMessenger messenger;
    // Declared after the messenger it refers to, so it is destroyed first.
    QuitHandshake handshake(messenger);
    application.installEventFilter(&handshake);

    MainWindow window;
    AppLibrary app(appLibraryPath());
    // App runs before the window is shown, so a failed load ends with status 1 and no window
    // appears.
    if (!app.run(window, messenger)) {
        std::fprintf(stderr, "Zentrik could not load its application library: %s\n",
                     qPrintable(app.errorMessage()));
        return 1;
    }
    window.show();
    return QGuiApplication::exec();
}
