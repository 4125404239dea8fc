#pragma once

#include <QCoro/QCoroTask>

#include <string>

namespace zentrik {

// Whether a picked file is audio that can be played, before anything refers
// to it. UI thread; the reading runs elsewhere.
class AudioFileCheck {
public:
    virtual ~AudioFileCheck() = default;
    // Completes when it can; FormatError "<name> cannot be played: <reason>"
    // otherwise (`name` is the file's name as the user knows it).
    virtual QCoro::Task<void> requirePlayable(std::string path, std::string name) const = 0;
};

}  // namespace zentrik
