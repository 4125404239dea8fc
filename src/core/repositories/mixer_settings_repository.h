#pragma once

#include "core/domain/audio_mixer_state.h"

#include <QCoro/QCoroTask>

namespace zentrik {

// The mixer's four volumes, kept across starts, stored and loaded as given.
class MixerSettingsRepository {
public:
    virtual ~MixerSettingsRepository() = default;

    // 80 for every absent key; fails as a whole on a value that is no integer.
    virtual QCoro::Task<AudioMixerState> load() = 0;
    virtual QCoro::Task<void> save(AudioMixerState state) = 0;
};

}  // namespace zentrik
