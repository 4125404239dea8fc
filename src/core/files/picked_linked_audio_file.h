#pragma once

#include <string>
#include <utility>

namespace zentrik {

// An audio file the user chose: `path` is where it lies (after import, the stored copy), `name` the chosen
// file's name with its extension, shown to the user.
class PickedLinkedAudioFile {
public:
    PickedLinkedAudioFile(std::string path, std::string name)
        : _path(std::move(path)), _name(std::move(name)) {}

    const std::string &path() const noexcept { return _path; }
    const std::string &name() const noexcept { return _name; }

    friend bool operator==(const PickedLinkedAudioFile &, const PickedLinkedAudioFile &) = default;

private:
    std::string _path;
    std::string _name;
};

}  // namespace zentrik
