#pragma once

// The hook through which the live screen asks the platform to keep playback
// alive in the background. The desktop keeps it alive anyway: the platform's
// service does nothing. UI thread only.

#include <QCoro/QCoroTask>

namespace zentrik {

class ForegroundPlaybackService {
public:
    virtual ~ForegroundPlaybackService() = default;
    virtual QCoro::Task<void> start() = 0;
    virtual QCoro::Task<void> stop() = 0;
};

class PlatformForegroundPlaybackService final : public ForegroundPlaybackService {
public:
    QCoro::Task<void> start() override { co_return; }
    QCoro::Task<void> stop() override { co_return; }
};

}  // namespace zentrik
