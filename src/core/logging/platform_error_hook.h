#pragma once

namespace zentrik {

// The last resort for an exception that nothing caught (one thrown out of a
// noexcept function, or out of a thread): the process ends, but first logs
// SEVERE "Unhandled platform error." under "PlatformErrorHook" with the
// error's text. Later calls do nothing.
void installPlatformErrorHook();

}  // namespace zentrik
