#pragma once

#include <QByteArray>

namespace zentrik::testing {

// Top-level windows of the X display named by $DISPLAY, found by title, as a
// window manager sees them.

// True when a mapped top-level window has this title.
bool findMappedWindow(const QByteArray &title);
// Sends the mapped window with this title the WM_DELETE_WINDOW request of
// its close button; false when there is none.
bool requestClose(const QByteArray &title);

}  // namespace zentrik::testing
