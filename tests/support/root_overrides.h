#pragma once

#include "app/app_container.h"

#include <utility>
#include <vector>

namespace zentrik::testing {

// A container's overrides as the root chooses them for the variant, followed
// by `more`, which win over them (a later override of a provider replaces an
// earlier one). For targets that link the app root.
inline std::vector<zt::providers::Override> rootOverrides(AppVariant variant,
                                                          std::vector<zt::providers::Override> more) {
    std::vector<zt::providers::Override> overrides = variantServices(variant);
    for (zt::providers::Override &override : more) overrides.push_back(std::move(override));
    return overrides;
}

}  // namespace zentrik::testing
