// The host program over the driven App: the real program with a test's
// window driver.

#include "host.h"

int main(int argc, char *argv[]) {
    return runHost(argc, argv, [] { return QStringLiteral(DRIVEN_APP_LIBRARY); });
}
