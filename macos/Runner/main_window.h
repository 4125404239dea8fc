#pragma once

#include <QQuickView>

// The one main window: 1440 x 900 content, at least 900 x 600, centred on its screen.
class MainWindow : public QQuickView {
public:
    MainWindow();

protected:
    // The platform's quit keys (Cmd-Q, Ctrl+Q where no application menu
    // has them) ask the application to quit, as its menu does on macOS.
    void keyPressEvent(QKeyEvent *event) override;
};
