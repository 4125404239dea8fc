/*
 * Combines warning lists and event lists for an export project, building new values and leaving
 * the objects passed by reference untouched; merging joins the lists first and leaves the removal
 * of repeats to one shared search.
 */
#include "core/export/export_project_edits.h"

#include <algorithm>

namespace zentrik {

std::vector<std::string> distinctWarnings(const std::vector<std::string> &warnings) {
    std::vector<std::string> distinct;
    for (const auto &warning : warnings) {
        if (std::find(distinct.begin(), distinct.end(), warning) == distinct.end())
            distinct.push_back(warning);
    }
    return distinct;
}

std::vector<std::string> mergedWarnings(const std::vector<std::string> &first,
                                        const std::vector<std::string> &second) {
    std::vector<std::string> all = first;
    all.insert(all.end(), second.begin(), second.end());
    // Repeats within either list go as well: {a, a} and {b, a} give {a, b}.
    return distinctWarnings(all);
}

ResolvedExportProject withAppendedEvents(const ResolvedExportProject &project,
                                         std::vector<ExportAudioEvent> events) {
    std::vector<ExportAudioEvent> all;
    all.reserve(project.audioEvents().size() + events.size());
    all.insert(all.end(), project.audioEvents().begin(), project.audioEvents().end());
    // `events` is a by-value parameter, so its elements can be moved out without affecting the
    // caller's list.
    all.insert(all.end(), std::make_move_iterator(events.begin()), std::make_move_iterator(events.end()));
    return project.copyWith({.audioEvents = std::move(all)});
}

}  // namespace zentrik
