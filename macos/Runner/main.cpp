/*
 * Starts the host, passing the path function uncalled because it needs the application object.
 */
#include "app_library.h"
#include "host.h"

int main(int argc, char *argv[]) {
    return runHost(argc, argv, defaultAppLibraryPath);
}
