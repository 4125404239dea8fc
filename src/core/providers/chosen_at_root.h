#pragma once

#include "core/errors.h"

#include "providers/container.h"

#include <memory>
#include <string>

namespace zentrik {

// The factory of a provider whose implementation the composition root
// chooses (by the variant): reading it without that override is a wiring
// fault, reported with the provider's name.
template <typename T>
typename zt::providers::Provider<T>::Factory chosenAtRoot(std::string name) {
    return [name = std::move(name)](zt::providers::Ref &) -> std::shared_ptr<T> {
        throw UnimplementedError(name + " must be overridden at root");
    };
}

}  // namespace zentrik
