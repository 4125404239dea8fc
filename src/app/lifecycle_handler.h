#pragma once

#include "channel/binary_messenger.h"
#include "channel/method_codec.h"
#include "providers/container.h"

#include <QCoro/QCoroTask>

namespace zentrik {

// The channel through which the host asks App to shut down.
inline constexpr const char *lifecycleChannelName = "com.zentrik.app/lifecycle";

// Answers every call with null. "shutdown" logs that it starts, disposes the
// audio engine (built first when it was not), lets the database finish the
// writes already queued and closes it, and logs that it is done; a failure of
// either step is logged at FINE and changes nothing else.
QCoro::Task<zt::channel::Value> handleLifecycleCall(zt::channel::MethodCall call,
                                                    zt::providers::Container &container);

// Installs handleLifecycleCall on the lifecycle channel; both the messenger
// and the container outlive the handler.
void installLifecycleHandler(zt::channel::BinaryMessenger &messenger, zt::providers::Container &container);

}  // namespace zentrik
