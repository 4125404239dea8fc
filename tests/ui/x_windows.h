#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace zentrik::testing {

// Top-level windows of the X display named by $DISPLAY, found by their title
// and the process that owns them (_NET_WM_PID), as a window manager sees them.

// True when the process has a mapped top-level window with this title.
bool findMappedWindow(const QByteArray &title, qint64 pid);
// Sends that window the WM_DELETE_WINDOW request of its close button; false
// when there is none.
bool requestClose(const QByteArray &title, qint64 pid);

}  // namespace zentrik::testing
