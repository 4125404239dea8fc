#pragma once

// Edits shared by the stages that fill a ResolvedExportProject.

#include "core/export/resolved_export_project.h"

#include <string>
#include <vector>

namespace zentrik {

// The warnings with repeats removed: the first occurrence of each text, in
// order of first occurrence.
std::vector<std::string> distinctWarnings(const std::vector<std::string> &warnings);

// `first` followed by `second`, repeats removed.
std::vector<std::string> mergedWarnings(const std::vector<std::string> &first,
                                        const std::vector<std::string> &second);

// The project with `events` after its own.
ResolvedExportProject withAppendedEvents(const ResolvedExportProject &project,
                                         std::vector<ExportAudioEvent> events);

}  // namespace zentrik
