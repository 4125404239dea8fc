#pragma once

#include "core/domain/setlist.h"
#include "core/repositories/setlist_repository.h"
#include "core/repositories/song_repository.h"
#include "features/setlists/setlist_list_state.h"

#include "async/subscription.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <optional>
#include <set>
#include <string>

namespace zentrik {

// One transition step as its tile shows it, with what the edit dialog opens with.
class TransitionStepTile {
    Q_GADGET
    QML_VALUE_TYPE(transitionStepTile)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString subtitle MEMBER subtitle CONSTANT)
    Q_PROPERTY(bool canMoveUp MEMBER canMoveUp CONSTANT)
    Q_PROPERTY(bool canMoveDown MEMBER canMoveDown CONSTANT)

public:
    QString id;
    QString title;
    QString subtitle;
    bool canMoveUp = false;
    bool canMoveDown = false;
};

// One item's card.
class SetlistItemCard {
    Q_GADGET
    QML_VALUE_TYPE(setlistItemCard)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString songTitle MEMBER songTitle CONSTANT)
    // "Position <n>", from 1.
    Q_PROPERTY(QString position MEMBER position CONSTANT)
    Q_PROPERTY(bool canMoveUp MEMBER canMoveUp CONSTANT)
    Q_PROPERTY(bool canMoveDown MEMBER canMoveDown CONSTANT)
    Q_PROPERTY(bool playbackEnabled MEMBER playbackEnabled CONSTANT)
    Q_PROPERTY(bool playAttachedAudio MEMBER playAttachedAudio CONSTANT)
    // Its song was deleted: live playback skips the item.
    Q_PROPERTY(bool songDeleted MEMBER songDeleted CONSTANT)
    // TransitionStepTile values in list order.
    Q_PROPERTY(QVariantList steps MEMBER steps CONSTANT)

public:
    QString id;
    QString songTitle;
    QString position;
    bool canMoveUp = false;
    bool canMoveDown = false;
    bool playbackEnabled = false;
    bool playAttachedAudio = false;
    bool songDeleted = false;
    QVariantList steps;
};

// The setlist editor's view of the last delivered setlist.
class SetlistEditorState {
    Q_GADGET
    QML_VALUE_TYPE(setlistEditorState)
    // "loading", "ready", "failed" or "notFound".
    Q_PROPERTY(QString status READ statusName CONSTANT)
    // "Error: …" when failed, "Setlist not found" when absent.
    Q_PROPERTY(QString message MEMBER _message CONSTANT)
    // The setlist's title, "Setlist" while none is known.
    Q_PROPERTY(QString title MEMBER _title CONSTANT)
    // SetlistItemCard values in list order.
    Q_PROPERTY(QVariantList items MEMBER _items CONSTANT)

public:
    SetlistEditorState() = default;
    // `storedSongs`: the ids of the songs in the store, none while unknown
    // (then no item counts as deleted).
    static SetlistEditorState of(const std::optional<Setlist> &setlist,
                                 const std::optional<std::set<std::string>> &storedSongs = std::nullopt);
    static SetlistEditorState failedWith(const std::exception_ptr &error);

    WatchStatus status() const { return _status; }
    QString statusName() const { return watchStatusName(_status); }
    const QString &message() const { return _message; }
    const QString &title() const { return _title; }
    const QVariantList &items() const { return _items; }

private:
    WatchStatus _status = WatchStatus::loading;
    QString _message;
    QString _title = QStringLiteral("Setlist");
    QVariantList _items;
};

// Follows one stored setlist for an editor screen and keeps the last
// delivered copy, which the step dialogs open from; follows the stored songs
// too, to mark the items whose song was deleted. UI thread.
class SetlistDetailsWatch final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the setlists controller.")
    Q_PROPERTY(QString setlistId READ setlistId CONSTANT)
    Q_PROPERTY(zentrik::SetlistEditorState state READ state NOTIFY stateChanged)

public:
    SetlistDetailsWatch(SetlistRepository &setlists, SongRepository &songs, std::string setlistId,
                        QObject *parent = nullptr);

    QString setlistId() const { return QString::fromStdString(_setlistId); }
    const SetlistEditorState &state() const { return _state; }
    const std::optional<Setlist> &setlist() const { return _setlist; }
    // The delivered step, or none.
    std::optional<SetlistTransitionStep> step(const std::string &itemId, const std::string &stepId) const;

signals:
    void stateChanged();
    // Each delivery of an existing setlist (for the active editor holder).
    void setlistDelivered();

private:
    void replace(SetlistEditorState state);

    std::string _setlistId;
    std::optional<Setlist> _setlist;
    std::optional<std::set<std::string>> _storedSongs;
    SetlistEditorState _state;
    zt::async::Subscription _subscription;
    zt::async::Subscription _songsSubscription;
};

}  // namespace zentrik
