#include "main_window.h"

#include <QScreen>

MainWindow::MainWindow() {
    setTitle(QStringLiteral("Zentrik"));
    setMinimumSize(QSize(900, 600));
    resize(QSize(1440, 900));
    // Centred explicitly: QRect::center() is off by one.
    if (const QScreen *current = screen()) {
        const QRect available = current->availableGeometry();
        setPosition(available.x() + (available.width() - width()) / 2,
                    available.y() + (available.height() - height()) / 2);
    }
}
