#pragma once

#include "core/domain/setlist.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <exception>
#include <optional>
#include <vector>

namespace zentrik {

// Where a watched value stands: not yet delivered, delivered, failed, or
// (for one setlist) delivered as absent. QML reads it by name.
enum class WatchStatus { loading, ready, failed, notFound };
QString watchStatusName(WatchStatus status);

// One row of a list of records: a setlist ("0 songs", "1 song", …) or a song
// in the song browser ("<bpm> BPM · <beats>/<unit>").
class RecordRow {
    Q_GADGET
    QML_VALUE_TYPE(recordRow)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString subtitle MEMBER subtitle CONSTANT)

public:
    QString id;
    QString title;
    QString subtitle;
};

// The setlists list as its screen shows it: immutable, replaced whole.
class SetlistListState {
    Q_GADGET
    QML_VALUE_TYPE(setlistListState)
    // "loading", "ready" or "failed".
    Q_PROPERTY(QString status READ statusName CONSTANT)
    // "Error: " and the error's text when the list failed.
    Q_PROPERTY(QString errorMessage MEMBER _errorMessage CONSTANT)
    // RecordRow values, newest first.
    Q_PROPERTY(QVariantList rows MEMBER _rows CONSTANT)

public:
    SetlistListState() = default;
    static SetlistListState of(const std::vector<Setlist> &setlists);
    static SetlistListState failedWith(const std::exception_ptr &error);

    WatchStatus status() const { return _status; }
    QString statusName() const { return watchStatusName(_status); }
    const QVariantList &rows() const { return _rows; }

private:
    WatchStatus _status = WatchStatus::loading;
    QString _errorMessage;
    QVariantList _rows;
};

// "Error: " followed by the error's text.
QString errorMessageOf(const std::exception_ptr &error);

}  // namespace zentrik
