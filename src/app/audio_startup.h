#pragma once

#include "app/audio_mixer_controller.h"
#include "core/playback/audio_engine.h"

#include <QCoro/QCoroTask>

#include <functional>

namespace zentrik {

// Starts the audio before the application is shown, each step awaited in
// turn: the engine, then the mixer's stored volumes, then the metronome's
// stored settings. The two loads keep their defaults on failure, so only the
// engine fails the start-up: logged at SEVERE under "AudioInit" as "Audio
// engine initialization failed." and raised to the caller, without retry.
QCoro::Task<void> runAudioStartup(IAudioEngine &engine, AudioMixerController &mixer,
                                  std::function<QCoro::Task<void>()> loadMetronomeSettings);

}  // namespace zentrik
