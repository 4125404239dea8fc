#pragma once

#include <QQuickView>

// The one main window: 1440 x 900 content, at least 900 x 600, centred on its screen.
class MainWindow : public QQuickView {
public:
    MainWindow();
};
