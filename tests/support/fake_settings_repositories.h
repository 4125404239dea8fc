#pragma once

#include "core/repositories/metronome_settings_repository.h"
#include "core/repositories/mixer_settings_repository.h"
#include "support/operation_gate.h"

#include <vector>

namespace zentrik::testing {

// A settings store in memory: load() answers the stored state (the record's
// initial() until something is stored), save() stores what it is given. Each
// load and save can be held and then completed or failed by the test through
// gate("load") and gate("save"); a save is recorded when it is called and
// stored only once it completes.
template <typename Interface, typename State>
class FakeSettingsRepository final : public Interface {
public:
    QCoro::Task<State> load() override {
        ++_loadCount;
        co_await gate("load").enter();
        // A copy: QCoro moves from what is co_returned, which would empty the store.
        State loaded = _stored;
        co_return loaded;
    }
    QCoro::Task<void> save(State state) override {
        _saveRequests.push_back(state);
        co_await gate("save").enter();
        _stored = std::move(state);
    }

    OperationGate &gate(const std::string &operation) { return _gates.gate(operation); }
    void setStored(State state) { _stored = std::move(state); }
    const State &stored() const { return _stored; }
    // Every state handed to save(), in call order, completed or not.
    const std::vector<State> &saveRequests() const { return _saveRequests; }
    int loadCount() const { return _loadCount; }

private:
    OperationGates _gates;
    State _stored = State::initial();
    std::vector<State> _saveRequests;
    int _loadCount = 0;
};

using FakeMetronomeSettingsRepository =
    FakeSettingsRepository<MetronomeSettingsRepository, MetronomeScreenState>;
using FakeMixerSettingsRepository = FakeSettingsRepository<MixerSettingsRepository, AudioMixerState>;

}  // namespace zentrik::testing
