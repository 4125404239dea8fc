/*
 * Makes a changed copy of a resolved project: the given events, duration or warnings replace the
 * old ones, and the original stays as it was.
 */
#include "core/export/resolved_export_project.h"

#include "core/domain/copy_with.h"

namespace zentrik {

ResolvedExportProject ResolvedExportProject::copyWith(ResolvedExportProjectChanges changes) const {
    ResolvedExportProject copy = *this;
    replaceIfGiven(copy._audioEvents, changes.audioEvents);
    replaceIfGiven(copy._duration, changes.duration);
    replaceIfGiven(copy._warnings, changes.warnings);
    return copy;
}

}  // namespace zentrik
