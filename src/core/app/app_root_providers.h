#pragma once

// The providers of the application root: the audio mixer controller.

#include "core/app/audio_mixer_controller.h"

#include "providers/container.h"

namespace zentrik {

// The four user volumes over the mixer settings store and the audio engine.
extern const zt::providers::Provider<AudioMixerController> audioMixerControllerProvider;

}  // namespace zentrik
