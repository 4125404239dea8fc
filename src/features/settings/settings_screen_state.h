#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

#include <optional>

namespace zentrik {

// The backup flows' progress and outcome, replaced whole. A message stays
// until the next flow starts.
class SettingsScreenState {
    Q_GADGET
    QML_VALUE_TYPE(settingsScreenState)
    Q_PROPERTY(bool isExporting READ isExporting CONSTANT)
    Q_PROPERTY(bool isImporting READ isImporting CONSTANT)
    Q_PROPERTY(bool isConfirmingImport READ isConfirmingImport CONSTANT)
    // Empty when there is none.
    Q_PROPERTY(QString errorMessage READ errorText CONSTANT)
    Q_PROPERTY(QString successMessage READ successText CONSTANT)

public:
    struct Fields {
        bool isExporting = false;
        bool isImporting = false;
        // The import waits for the user to confirm replacing all data.
        bool isConfirmingImport = false;
        std::optional<QString> errorMessage{};
        std::optional<QString> successMessage{};
    };
    struct Changes {
        std::optional<bool> isExporting{};
        std::optional<bool> isImporting{};
        std::optional<bool> isConfirmingImport{};
        std::optional<QString> errorMessage{};
        std::optional<QString> successMessage{};
        // Set the message to none, whatever value is given beside.
        bool clearErrorMessage = false;
        bool clearSuccessMessage = false;
    };

    SettingsScreenState() = default;
    explicit SettingsScreenState(Fields fields) : _fields(std::move(fields)) {}

    SettingsScreenState copyWith(const Changes &changes) const;

    bool isExporting() const { return _fields.isExporting; }
    bool isImporting() const { return _fields.isImporting; }
    bool isConfirmingImport() const { return _fields.isConfirmingImport; }
    const std::optional<QString> &errorMessage() const { return _fields.errorMessage; }
    const std::optional<QString> &successMessage() const { return _fields.successMessage; }
    QString errorText() const { return _fields.errorMessage.value_or(QString()); }
    QString successText() const { return _fields.successMessage.value_or(QString()); }

private:
    Fields _fields;
};

}  // namespace zentrik
