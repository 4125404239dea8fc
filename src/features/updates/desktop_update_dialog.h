#pragma once

#include "features/updates/update_info.h"
#include "features/updates/url_opener.h"
#include "log/logger.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>

namespace zentrik {

struct UpdateDialogState {
    Q_GADGET
    QML_VALUE_TYPE(updateDialogState)
    Q_PROPERTY(bool open MEMBER open)
    Q_PROPERTY(QString version MEMBER version)
    Q_PROPERTY(QString releaseNotes MEMBER releaseNotes)

public:
    bool open = false;
    QString version;
    // Shown as plain text.
    QString releaseNotes;
    bool operator==(const UpdateDialogState &) const = default;
};

// The update dialog's logic: shows an available update and opens its
// download with the system's browser. UI thread only.
class DesktopUpdateDialog final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application root.")
    Q_PROPERTY(zentrik::UpdateDialogState state READ state NOTIFY stateChanged)

public:
    explicit DesktopUpdateDialog(UrlOpener &opener, QObject *parent = nullptr);

    UpdateDialogState state() const { return _state; }
    void show(const UpdateInfo &update);

    Q_INVOKABLE void close();
    // Opens the download address when it is an https address with a host, then
    // closes; the dialog stays open when it can't be opened.
    Q_INVOKABLE void download();

signals:
    void stateChanged();

private:
    void _setState(UpdateDialogState state);

    UrlOpener &_opener;
    QString _downloadUrl;
    UpdateDialogState _state;
    zt::log::Logger _logger{"DesktopUpdateDialog"};
};

}  // namespace zentrik
