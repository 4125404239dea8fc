/*
 * Choosing and cancelling share one guarded path, so a late reject cannot wipe out an accepted
 * file.
 */
#include "core/files/file_dialog_reply.h"

namespace zentrik {

void FileDialogReply::accept(const QUrl &file) {
    answer(file);
}

void FileDialogReply::reject() {
    answer(std::nullopt);
}

void FileDialogReply::answer(std::optional<QUrl> file) {
    if (_answered) return;
    _answered = true;
    // Stored before the signal, because the waiting code reads it on resuming.
    _file = std::move(file);
    emit answered();
}

}  // namespace zentrik
