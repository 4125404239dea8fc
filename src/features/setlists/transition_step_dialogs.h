#pragma once

#include "features/setlists/setlist_details_watch.h"
#include "features/setlists/transition_step_dialog.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>

#include <functional>

namespace zentrik {

// Opens transition step dialogs for the setlist editor, each over the services
// as they are when it opens. UI thread.
class TransitionStepDialogs final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application provides the transition step dialogs.")

public:
    using ServicesSource = std::function<TransitionStepDialog::Services()>;

    explicit TransitionStepDialogs(ServicesSource services, QObject *parent = nullptr)
        : QObject(parent), _services(std::move(services)) {}

    // A dialog (owned by QML) that adds a step to the item of the watched
    // setlist, or, with a step id, edits that step as last delivered.
    Q_INVOKABLE zentrik::TransitionStepDialog *open(zentrik::SetlistDetailsWatch *setlist,
                                                    const QString &itemId, const QString &stepId = QString());

private:
    ServicesSource _services;
};

}  // namespace zentrik
