#pragma once

#include <QCoro/QCoroTask>

#include <optional>
#include <string>
#include <vector>

namespace zentrik {

// The one file chosen in the open dialog: its local path (empty when the dialog answered a location that is
// no local file) and its name as the dialog reports it.
struct LinkedAudioPickerResult {
    std::string path;
    std::string name;
};

// The native open dialog for one file of the given extensions; none when the user cancels.
class LinkedAudioPickerClient {
public:
    virtual ~LinkedAudioPickerClient() = default;
    virtual QCoro::Task<std::optional<LinkedAudioPickerResult>> pickAudioFile(
        std::vector<std::string> extensions) const = 0;
};

}  // namespace zentrik
