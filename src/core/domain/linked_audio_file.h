#pragma once

#include <cstdint>
#include <string>

namespace zentrik {

// A song's backing-track file.
class LinkedAudioFile {
public:
    struct Fields {
        std::string filePath;
        std::string displayName;
        // Skipped at the start of the file so that it lines up with the first bar.
        std::int64_t offsetMillis;
        std::int64_t volumePercent;
        bool playInLiveMode;
        bool operator==(const Fields &) const = default;
    };

    explicit LinkedAudioFile(Fields fields) : _fields(std::move(fields)) {}

    const std::string &filePath() const { return _fields.filePath; }
    const std::string &displayName() const { return _fields.displayName; }
    std::int64_t offsetMillis() const { return _fields.offsetMillis; }
    std::int64_t volumePercent() const { return _fields.volumePercent; }
    bool playInLiveMode() const { return _fields.playInLiveMode; }

    const Fields &fields() const { return _fields; }
    bool operator==(const LinkedAudioFile &) const = default;

private:
    Fields _fields;
};

}  // namespace zentrik
