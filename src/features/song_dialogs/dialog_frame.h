#pragma once

// What every record dialog of the song editor shares: its title, and the id of
// the record it hands back (an edited record keeps its id, a new one gets a
// fresh one on every Save).

#include "features/songs/form_validation.h"
#include "features/songs/record_ids.h"
#include "features/songs/tempo_field.h"
#include "features/songs/whole_number_field.h"

#include <optional>
#include <string>
#include <string_view>

namespace zentrik {

// "Add " or "Edit " followed by what the dialog edits.
inline std::string dialogTitle(bool editing, std::string_view subject) {
    return (editing ? std::string("Edit ") : std::string("Add ")).append(subject);
}

template <typename Record>
std::string keptOrNewId(const std::optional<Record> &edited, const RecordIdGenerator &newId) {
    return edited ? edited->id() : newId();
}

// The text of a number field showing a stored number.
inline std::string numberText(std::int64_t value) {
    return std::to_string(value);
}

}  // namespace zentrik
