#pragma once

// The providers of the application root: the audio mixer controller, and the
// song editor's record dialogs (which join the songs and their dialogs).

#include "app/audio_mixer_controller.h"
#include "app/song_editor_dialogs.h"

#include "providers/container.h"

namespace zentrik {

// The four user volumes over the mixer settings store and the audio engine.
extern const zt::providers::Provider<AudioMixerController> audioMixerControllerProvider;
extern const zt::providers::Provider<SongEditorDialogs> songEditorDialogsProvider;

}  // namespace zentrik
