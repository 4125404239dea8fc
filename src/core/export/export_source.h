#pragma once

#include <string>
#include <variant>

namespace zentrik {

struct SongExportSource {
    std::string songId;
    bool operator==(const SongExportSource &) const = default;
};

struct SetlistExportSource {
    std::string setlistId;
    bool operator==(const SetlistExportSource &) const = default;
};

// What an export renders: one song or one setlist, by id. Nothing else.
using ExportSource = std::variant<SongExportSource, SetlistExportSource>;

}  // namespace zentrik
