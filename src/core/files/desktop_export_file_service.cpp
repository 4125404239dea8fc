/*
 * Turns a finished export into a file of the user's choosing in two awaited steps: the dialog
 * answers a path, then the temporary file is copied there. A failed copy reaches the caller
 * through the task.
 */
#include "core/files/desktop_export_file_service.h"

#include "core/files/atomic_file_copy.h"

#include <QString>

#include <utility>

namespace zentrik {

// The strings come by value, so the coroutine keeps its own copies while the dialog is open.
QCoro::Task<void> DesktopExportFileService::saveExportedFile(std::string temporaryFilePath,
                                                             std::string suggestedFileName) const {
    SaveFileDialogOptions options;
    options.kind = FileKind::exportedAudio;
    options.title = "Save Export";
    options.suggestedFileName = std::move(suggestedFileName);
    options.fileTypeName = "MP3 audio";
    options.extensions = {"mp3"};
    const std::optional<std::string> target = co_await _dialog.chooseSavePath(std::move(options));
    // Cancelling is no error: the task completes normally and nothing is copied.
    if (!target) co_return;
    // Through a temporary file beside the target: a failed save keeps the user's old file whole.
    const QString source = QString::fromStdString(temporaryFilePath);
    const QString destination = QString::fromStdString(*target);
    co_await copyFileReplacing(source, destination);
}

}  // namespace zentrik
