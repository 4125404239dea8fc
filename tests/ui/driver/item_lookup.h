#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QQuickItem;
class QQuickWindow;

namespace zentrik::testing {

// Finds what a person sees in the window by a path of steps separated by "/":
// each step is an objectName ("livePlayStopButton"), the start of one
// ("songTile-*") or a property's value ("text=Save", "title=Gig"), or
// several of these joined by "&" ("setlistRow-*&title=Gig"), looked for
// below the match of the step before (a value cannot hold "/"); "[n]" after a step keeps only
// its n-th match (from 0, in paint order: "setlistItem-*[1]"). Popups are
// found in the window's overlay. Where several objects match, one that is
// visible wins over hidden ones, the first in paint order among equals.
QObject *findInWindow(QQuickWindow &window, const QString &path);

// The item that draws `found`: the object itself, or a popup's frame.
QQuickItem *visualItem(QObject *found);

// Visible and enabled as the user sees it (an item's ancestors count).
bool isShown(QObject *found);
bool isEnabled(QObject *found);

}  // namespace zentrik::testing
