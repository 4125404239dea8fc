/*
 * Builds the dialog for one setlist item. An empty step id opens it to add a step; any other id
 * has to name a step of the watched setlist, or the call throws inside the guard.
 */
#include "features/setlists/transition_step_dialogs.h"

#include "core/errors.h"

#include "async/guarded.h"

#include <QJSEngine>

namespace zentrik {

TransitionStepDialog *TransitionStepDialogs::open(SetlistDetailsWatch *setlist, const QString &itemId,
                                                  const QString &stepId) {
    return zt::async::guarded([&]() -> TransitionStepDialog * {
        if (!setlist) throw StateError("No setlist to add a transition step to");
        std::optional<SetlistTransitionStep> step;
        if (!stepId.isEmpty()) {
            step = setlist->step(itemId.toStdString(), stepId.toStdString());
            if (!step) throw StateError("Transition step not found: " + stepId.toStdString());
        }
        auto *dialog = new TransitionStepDialog(_services(), setlist->setlistId().toStdString(),
                                                itemId.toStdString(), std::move(step));
        // The dialog has no parent, so the QML engine's garbage collector may delete it once
        // nothing refers to it.
        QJSEngine::setObjectOwnership(dialog, QJSEngine::JavaScriptOwnership);
        return dialog;
    })();
}

}  // namespace zentrik
