#pragma once

#include "features/setlists/setlists_screen_controller.h"
#include "features/setlists/transition_step_dialogs.h"

#include "providers/provider.h"

namespace zentrik {

// The one setlists controller, over the setlist and song repositories and the
// linked-audio storage.
extern const zt::providers::Provider<SetlistsScreenController> setlistsScreenControllerProvider;
// The opener of transition step dialogs, over the controller, the audio
// engine, the picker and the import service.
extern const zt::providers::Provider<TransitionStepDialogs> transitionStepDialogsProvider;

}  // namespace zentrik
