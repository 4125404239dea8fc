/*
 * Gives each storage class its SQL name, used in the RowError messages.
 */
#include "sqlite/value.h"

namespace zt::sqlite {

std::string_view typeName(ValueType type) noexcept {
    switch (type) {
        case ValueType::Null:
            return "NULL";
        case ValueType::Integer:
            return "INTEGER";
        case ValueType::Real:
            return "REAL";
        case ValueType::Text:
            return "TEXT";
        case ValueType::Blob:
            return "BLOB";
    }
    // Reached only by a value that is none of the enumerators.
    return "NULL";
}

}  // namespace zt::sqlite
