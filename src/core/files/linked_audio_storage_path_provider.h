#pragma once

#include <QCoro/QCoroTask>

#include <string>

namespace zentrik {

// The per-user folders the linked-audio services work in; injected so that tests use temporary folders.
class LinkedAudioStoragePathProvider {
public:
    virtual ~LinkedAudioStoragePathProvider() = default;
    virtual QCoro::Task<std::string> getApplicationSupportPath() const = 0;
    virtual QCoro::Task<std::string> getApplicationDocumentsPath() const = 0;
};

// The folder of the stored copies: the application-support folder joined with "linked_audio".
std::string linkedAudioStorageFolder(const std::string &applicationSupportPath);

}  // namespace zentrik
