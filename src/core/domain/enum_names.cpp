/*
 * Raises the error for a failed name lookup outside the header's templates.
 */
#include "core/domain/enum_names.h"

#include "core/errors.h"

namespace zentrik {

void throwNoEnumValue(std::string_view name) {
    throw InvalidArgumentError(ErrorValue(name), "name", "No enum value with that name");
}

}  // namespace zentrik
