#pragma once

#include <QString>

#include <functional>

// The host program: the application, the main window, the messenger of the
// lifecycle channel and the quit handshake; App is loaded from the path that
// `appLibraryPath` gives once the application exists, and run in the window.
// Returns the process's exit status.
int runHost(int argc, char *argv[], const std::function<QString()> &appLibraryPath);
