/*
 * Gives the window its title, size and place, and turns the quit keys into a quit request.
 */
#include "main_window.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QScreen>

MainWindow::MainWindow() {
    setTitle(QStringLiteral("Zentrik"));
    setMinimumSize(QSize(900, 600));
    resize(QSize(1440, 900));
    // Centred explicitly: QRect::center() is off by one.
    if (const QScreen *current = screen()) {
        const QRect available = current->availableGeometry();
        // On an area 1920 wide that starts at x = 0, this gives (1920 - 1440) / 2 = 240.
        setPosition(available.x() + (available.width() - width()) / 2,
                    available.y() + (available.height() - height()) / 2);
    }
}

void MainWindow::keyPressEvent(QKeyEvent *event) {
    if (event->matches(QKeySequence::Quit)) {
        event->accept();
        QCoreApplication::quit();
        return;
    }
    // Other keys must go on to QQuickView, which passes them to the QML items.
    QQuickView::keyPressEvent(event);
}
