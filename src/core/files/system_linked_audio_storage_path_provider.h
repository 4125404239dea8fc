#pragma once

#include "core/files/linked_audio_storage_path_provider.h"

namespace zentrik {

// The platform's folders, named by the organisation and application names the entry point sets: the
// application-support folder is the one that also holds the database.
class SystemLinkedAudioStoragePathProvider final : public LinkedAudioStoragePathProvider {
public:
    QCoro::Task<std::string> getApplicationSupportPath() const override;
    QCoro::Task<std::string> getApplicationDocumentsPath() const override;
};

}  // namespace zentrik
