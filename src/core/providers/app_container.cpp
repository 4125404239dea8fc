/*
 * Allocates a container that overrides only the variant; each call makes another one.
 */
#include "core/providers/app_container.h"

#include "core/providers/app_providers.h"

namespace zentrik {

zt::providers::Container &createAppContainer() {
    return *new zt::providers::Container({appVariantProvider.overrideWithValue(AppVariant::desktop)});
}

}  // namespace zentrik
