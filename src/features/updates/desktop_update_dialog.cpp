/*
 * Shows and hides the update dialog by replacing its state as a whole, and keeps the download
 * address beside that state, where the view doesn't see it.
 */
#include "features/updates/desktop_update_dialog.h"

#include "core/errors.h"
#include "features/updates/download_url.h"

#include <QUrl>

namespace zentrik {

DesktopUpdateDialog::DesktopUpdateDialog(UrlOpener &opener, QObject *parent)
    : QObject(parent), _opener(opener) {}

void DesktopUpdateDialog::show(const UpdateInfo &update) {
    _downloadUrl = update.downloadUrl;
    _setState({true, update.version, update.releaseNotes});
}

void DesktopUpdateDialog::close() {
    _setState({});
}

void DesktopUpdateDialog::download() {
    if (!_state.open) return;
    // The StateError is built only for its message and is not thrown.
    const auto refuse = [this](std::string why) {
        _logger.warning("Failed to open download URL: " + std::string(StateError(std::move(why)).what()));
    };
    // show takes an address without checking it, so the check stands here, right before opening.
    if (!isOpenableDownloadUrl(_downloadUrl)) return refuse("only https addresses with a host are opened");
    if (!_opener.openUrl(QUrl(_downloadUrl, QUrl::StrictMode)))
        return refuse("the system could not open the address");
    close();
}

void DesktopUpdateDialog::_setState(UpdateDialogState state) {
    if (state == _state) return;
    _state = std::move(state);
    emit stateChanged();
}

}  // namespace zentrik
