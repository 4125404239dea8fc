/*
 * Holds metronome settings in memory and passes each save through a completion that must succeed
 * before the state is stored.
 */
#include "support/fake_metronome_settings_repository.h"

namespace zentrik::testing {

QCoro::Task<MetronomeScreenState> FakeMetronomeSettingsRepository::load() {
    if (loadError) std::rethrow_exception(loadError);
    co_return stored.value_or(MetronomeScreenState::initial());
}

QCoro::Task<void> FakeMetronomeSettingsRepository::save(MetronomeScreenState state) {
    auto completion = std::make_shared<ManualCompletion>();
    saves.push_back({state, completion});
    if (!holdSaves) completion->succeed();
    // A failed completion throws here, so stored keeps its old state.
    co_await completion->wait();
    stored = std::move(state);
}

}  // namespace zentrik::testing
