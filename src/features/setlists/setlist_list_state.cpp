/*
 * Builds the setlist list's state, either rows from the delivered setlists or a message from an
 * exception. The status names and the error text are shared with the setlist editor's state.
 */
#include "features/setlists/setlist_list_state.h"

#include "core/errors.h"
#include "features/setlists/setlist_texts.h"

namespace zentrik {

QString watchStatusName(WatchStatus status) {
    switch (status) {
        case WatchStatus::loading:
            return QStringLiteral("loading");
        case WatchStatus::ready:
            return QStringLiteral("ready");
        case WatchStatus::failed:
            return QStringLiteral("failed");
        case WatchStatus::notFound:
            return QStringLiteral("notFound");
    }
    // Reached only by a value outside the enumeration. Without a default label, the compiler can
    // warn when a new status has no name.
    return {};
}

QString errorMessageOf(const std::exception_ptr &error) {
    return QString::fromStdString("Error: " + errorText(error));
}

SetlistListState SetlistListState::of(const std::vector<Setlist> &setlists) {
    SetlistListState state;
    state._status = WatchStatus::ready;
    // Rows keep the order of the vector, so any sorting must happen before this call. An empty
    // vector still gives "ready", with no rows.
    for (const auto &setlist : setlists) {
        state._rows.append(QVariant::fromValue(
            RecordRow{QString::fromStdString(setlist.id()), QString::fromStdString(setlist.title()),
                      QString::fromStdString(songCountText(setlist.items().size()))}));
    }
    return state;
}

SetlistListState SetlistListState::failedWith(const std::exception_ptr &error) {
    SetlistListState state;
    state._status = WatchStatus::failed;
    state._errorMessage = errorMessageOf(error);
    return state;
}

}  // namespace zentrik
