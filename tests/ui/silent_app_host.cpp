// The host program over the silent stand-in App.

#include "host.h"

int main(int argc, char *argv[]) {
    return runHost(argc, argv, [] { return QStringLiteral(SILENT_APP_LIBRARY); });
}
