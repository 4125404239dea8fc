#pragma once

#include <exception>

namespace zt::async {

// Reports an error that escaped work nobody awaited or a callback handed to Qt:
// SEVERE "Unhandled async error." under the logger "Zone", with the error's text
// (what() of the exception). The process carries on.
void reportUnhandledError(const std::exception_ptr &error) noexcept;

}  // namespace zt::async
