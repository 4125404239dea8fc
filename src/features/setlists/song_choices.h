#pragma once

#include "core/domain/song.h"
#include "core/repositories/song_repository.h"
#include "features/setlists/setlist_list_state.h"

#include "async/subscription.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QVariantList>

namespace zentrik {

// All stored songs for one opening of the song browser, kept current.
class SongChoices final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the setlists controller.")
    // "loading" until the songs arrive, then "ready".
    Q_PROPERTY(QString status READ statusName NOTIFY changed)
    // RecordRow values, newest first.
    Q_PROPERTY(QVariantList songs READ songs NOTIFY changed)

public:
    explicit SongChoices(SongRepository &songs, QObject *parent = nullptr);

    WatchStatus status() const { return _status; }
    QString statusName() const { return watchStatusName(_status); }
    const QVariantList &songs() const { return _songs; }

signals:
    void changed();

private:
    WatchStatus _status = WatchStatus::loading;
    QVariantList _songs;
    zt::async::Subscription _subscription;
};

}  // namespace zentrik
