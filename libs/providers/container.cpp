/*
 * Builds objects on demand and keeps each under its provider's address. A factory gets a Ref and
 * may call back into obtain() for what it needs, so builds nest, and the stack of builds under way
 * exposes cycles. Objects are destroyed in the reverse of the order in which their builds
 * finished.
 */
#include "providers/container.h"

#include "async/zone.h"

#include <ranges>

namespace zt::providers {

Container::Container(std::vector<Override> overrides) {
    // A later override of the same provider replaces an earlier one.
    for (auto &override : overrides)
        _overrides.insert_or_assign(override.provider, std::move(override.factory));
}

Container::~Container() {
    dispose();
}

std::shared_ptr<void> Container::obtain(const ProviderBase &provider, const Build &build) {
    Entry &entry = _entries[&provider];
    if (entry.value) return entry.value;
    if (entry.failure) std::rethrow_exception(entry.failure);
    if (entry.building) throwCycle(provider);

    entry.building = true;
    _building.push_back(&provider);
    Ref ref(*this);
    std::shared_ptr<void> value;
    std::exception_ptr failure;
    try {
        const auto override = _overrides.find(&provider);
        value = override != _overrides.end() ? override->second(ref) : build(ref);
    } catch (...) {
        failure = std::current_exception();
    }
    _building.pop_back();
    // Other reads may have added entries meanwhile: look it up again.
    Entry &built = _entries[&provider];
    built.building = false;
    if (failure) {
        built.failure = failure;
        std::rethrow_exception(failure);
    }
    built.value = value;
    // A dependency finishes first: if A's factory reads B, the list is B, A, and dispose()
    // releases A before B.
    _created.push_back(std::move(value));
    return built.value;
}

void Container::throwCycle(const ProviderBase &provider) const {
    std::string chain;
    // Skips the reads that led to the cycle: with X, A, B under way, reading A reports "A -> B ->
    // A".
    const auto start = std::ranges::find(_building, &provider);
    for (auto it = start; it != _building.end(); ++it) chain += (*it)->name() + " -> ";
    throw ProviderCycleError("Provider cycle: " + chain + provider.name());
}

void Container::dispose() {
    auto hooks = std::exchange(_hooks, {});
    for (auto &hook : std::views::reverse(hooks)) {
        try {
            hook();
        } catch (...) {
            async::reportUnhandledError(std::current_exception());
        }
    }
    // This destroys no built object yet, as _created still shares them.
    _entries.clear();
    _families.clear();
    while (!_created.empty()) _created.pop_back();
}

}  // namespace zt::providers
