#include "sqlite/error.h"

namespace zt::sqlite {

SqliteError::SqliteError(int extendedCode, const std::string &message)
    : Error(message + " (code " + std::to_string(extendedCode) + ")"), _extendedCode(extendedCode) {}

}  // namespace zt::sqlite
