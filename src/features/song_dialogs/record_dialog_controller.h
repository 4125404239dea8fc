#pragma once

#include "features/songs/form_validation.h"
#include "features/songs/record_ids.h"
#include "features/songs/tempo_field.h"
#include "features/songs/whole_number_field.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <string>
#include <vector>

namespace zentrik {

// The common frame of the song editor's record dialogs as QML sees it: the
// title, the messages of the last Save by field identifier (each following
// its field's text from then on, until it passes), Save and close.
// Save checks the fields shown and, when they pass, keeps the record and emits
// accepted(); closing without a Save that passed gives no result. The opener
// (C++) reads the record from the concrete dialog.
class RecordDialogController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by the song editor")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QVariantMap errors READ errors NOTIFY changed)

public:
    using QObject::QObject;

    virtual QString title() const = 0;
    QVariantMap errors() const { return _errors; }

    // True when the record was built; the view then closes.
    Q_INVOKABLE bool save();
    // Cancel, a click outside, or the close after a Save.
    Q_INVOKABLE void close();
    bool isClosed() const { return _closed; }

signals:
    void changed();
    void accepted();
    void closed();

protected:
    // Builds the record when every shown field passes; fills the messages.
    virtual bool trySave() = 0;
    virtual void onClose() {}
    // The messages of the fields for their texts as they are.
    virtual FormValidation currentValidation() const = 0;
    void showErrors(const FormValidation &validation, const std::vector<std::string> &fields);
    // After an edit: a field that shows a message shows the one of its text
    // now (none once it passes); then changed().
    void edited();

private:
    QVariantMap _errors;
    bool _closed = false;
};

}  // namespace zentrik
