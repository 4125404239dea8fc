/*
 * Derives the next state from a copy of the current fields, leaving the state it is called on
 * untouched.
 */
#include "features/settings/settings_screen_state.h"

namespace zentrik {

SettingsScreenState SettingsScreenState::copyWith(const Changes &changes) const {
    Fields fields = _fields;
    if (changes.isExporting) fields.isExporting = *changes.isExporting;
    if (changes.isImporting) fields.isImporting = *changes.isImporting;
    if (changes.isConfirmingImport) fields.isConfirmingImport = *changes.isConfirmingImport;
    // An empty optional means "keep the message", so it can't also mean "remove it"; the clear
    // flags below do that, and run last to win.
    if (changes.errorMessage) fields.errorMessage = changes.errorMessage;
    if (changes.successMessage) fields.successMessage = changes.successMessage;
    if (changes.clearErrorMessage) fields.errorMessage.reset();
    if (changes.clearSuccessMessage) fields.successMessage.reset();
    return SettingsScreenState(std::move(fields));
}

}  // namespace zentrik
