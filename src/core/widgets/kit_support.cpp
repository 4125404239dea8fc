/*
 * Lets QML call the kit's free functions, converting between the plain values QML can pass and the
 * types those functions take or return.
 */
#include "core/widgets/kit_support.h"

#include "async/zone.h"
#include "core/widgets/activation_key.h"
#include "core/widgets/beat_rows.h"

#include <stdexcept>

namespace zentrik {

bool KitSupport::isActivationKey(int key, int modifiers, bool isAutoRepeat, bool acceptsRepeat) const {
    // Qualified with the namespace because the bare name would find this member function first.
    return zentrik::isActivationKey(key, Qt::KeyboardModifiers::fromInt(modifiers), isAutoRepeat,
                                    acceptsRepeat);
}

int KitSupport::beatDotCount(int beatsPerBar) const {
    return zentrik::beatDotCount(beatsPerBar);
}

QVariantList KitSupport::beatRowSizes(int beatsPerBar) const {
    QVariantList rows;
    for (int size : zentrik::beatRowSizes(beatsPerBar)) rows.append(size);
    return rows;
}

void KitSupport::reportUnhandledError(const QString &text) const {
    // Wrapped in an exception_ptr so that text from QML takes the same path as a C++ failure.
    zt::async::reportUnhandledError(std::make_exception_ptr(std::runtime_error(text.toStdString())));
}

}  // namespace zentrik
