/*
 * Refuses every save, whatever the arguments.
 */
#include "core/files/ios_export_file_service.h"

#include "core/errors.h"

namespace zentrik {

QCoro::Task<void> IosExportFileService::saveExportedFile(std::string, std::string) const {
    throw UnsupportedError("The share sheet is not available on this platform.");
    // Never reached, but it makes the function a coroutine, so the error travels in the task.
    co_return;
}

}  // namespace zentrik
