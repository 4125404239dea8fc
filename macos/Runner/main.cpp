#include "app_library.h"
#include "main_window.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char *argv[]) {
    QGuiApplication application(argc, argv);

    MainWindow window;
    AppLibrary app;
    if (!app.run(window)) {
        std::fprintf(stderr, "Zentrik could not load its application library: %s\n",
                     qPrintable(app.errorMessage()));
        return 1;
    }
    window.show();
    return QGuiApplication::exec();
}
