// A stand-in for App that takes the lifecycle channel and never answers: the
// host must end the process on its own after its wait.

#include "channel/binary_messenger.h"

#include <QtGlobal>

class QQuickView;

extern "C" Q_DECL_EXPORT void zentrik_app_main(QQuickView *, zt::channel::BinaryMessenger *messenger) {
    messenger->setMessageHandler("com.zentrik.app/lifecycle",
                                 [](const QByteArray &, const zt::channel::BinaryMessenger::Reply &) {});
}
