#pragma once

#include "core/repositories/metronome_settings_repository.h"
#include "support/manual_completion.h"

#include <exception>
#include <memory>
#include <optional>
#include <vector>

namespace zentrik::testing {

// Metronome settings in memory. load() answers `stored` (the initial state
// when empty) or fails with `loadError`. Every save is recorded with its state;
// it completes at once (and is then kept in `stored`) unless `holdSaves` is
// set: then it waits for its completion, and only a successful one is kept.
class FakeMetronomeSettingsRepository final : public MetronomeSettingsRepository {
public:
    struct Save {
        MetronomeScreenState state;
        std::shared_ptr<ManualCompletion> completion;
    };

    std::optional<MetronomeScreenState> stored;
    std::exception_ptr loadError;
    bool holdSaves = false;
    std::vector<Save> saves;

    QCoro::Task<MetronomeScreenState> load() override;
    QCoro::Task<void> save(MetronomeScreenState state) override;
};

}  // namespace zentrik::testing
