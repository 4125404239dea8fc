/*
 * Keeps the four mixer volumes as integers in the shared preferences store. Loading goes through
 * the store's reading accessor, so an unreadable file makes the load fail, while saving goes
 * through the writing accessor, which can set a corrupt file aside first.
 */
#include "core/repositories/preferences_mixer_settings_repository.h"

namespace zentrik {
namespace {

// These strings are the stored format: after renaming one, load no longer finds the saved volume
// and falls back to the default.
constexpr const char *metronomeVolumeKey = "mixer_metronome_volume";
constexpr const char *songVolumeKey = "mixer_song_volume";
constexpr const char *cueVolumeKey = "mixer_cue_volume";
constexpr const char *transitionVolumeKey = "mixer_transition_volume";

}  // namespace

QCoro::Task<AudioMixerState> PreferencesMixerSettingsRepository::load() {
    const zt::prefs::Preferences &preferences = _store.preferences();
    const auto volume = [&](const char *key) {
        // Each key falls back on its own, so a file holding only the song volume still yields that
        // volume beside three defaults.
        return preferences.getInt(key).value_or(AudioMixerState::defaultVolumePercent);
    };
    const std::int64_t metronome = volume(metronomeVolumeKey);
    const std::int64_t song = volume(songVolumeKey);
    const std::int64_t cue = volume(cueVolumeKey);
    const std::int64_t transition = volume(transitionVolumeKey);
    co_return AudioMixerState({.metronomeVolumePercent = metronome,
                               .songVolumePercent = song,
                               .cueVolumePercent = cue,
                               .transitionVolumePercent = transition});
}

QCoro::Task<void> PreferencesMixerSettingsRepository::save(AudioMixerState state) {
    _store.preferencesForWriting().apply(zt::prefs::Changes()
                                             .setInt(metronomeVolumeKey, state.metronomeVolumePercent())
                                             .setInt(songVolumeKey, state.songVolumePercent())
                                             .setInt(cueVolumeKey, state.cueVolumePercent())
                                             .setInt(transitionVolumeKey, state.transitionVolumePercent()));
    // Nothing is awaited here; this statement is what makes the function a coroutine.
    co_return;
}

}  // namespace zentrik
