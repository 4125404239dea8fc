#include "async/zone.h"

#include "log/logger.h"

namespace zt::async {

void reportUnhandledError(const std::exception_ptr &error) noexcept {
    try {
        std::string text = "Unknown error";
        try {
            if (error) std::rethrow_exception(error);
        } catch (const std::exception &e) {
            text = e.what();
        } catch (...) {
        }
        static const log::Logger zone("Zone");
        zone.severe("Unhandled async error.", std::move(text));
    } catch (...) {
        // Logging itself failed (out of memory): nothing left to report to.
    }
}

}  // namespace zt::async
