#pragma once

#include "core/errors.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace zentrik {

// Lets whoever started an export stop it: rendering ends between events and a
// running ffmpeg is killed. Copies share one state. cancel() and onCancel()
// belong to the UI thread; isCancelled() may be read on any thread (the
// renderer's worker polls it).
class ExportCancellation {
public:
    // Ends a callback's registration when destroyed. Move-only.
    class Registration {
    public:
        Registration() = default;
        Registration(Registration &&other) noexcept;
        Registration &operator=(Registration &&other) noexcept;
        Registration(const Registration &) = delete;
        Registration &operator=(const Registration &) = delete;
        ~Registration();

    private:
        friend class ExportCancellation;
        struct State;
        Registration(std::weak_ptr<State> state, std::uint64_t id) : _state(std::move(state)), _id(id) {}
        void _release() noexcept;

        std::weak_ptr<State> _state;
        std::uint64_t _id = 0;
    };

    ExportCancellation();

    // Marks the export cancelled and runs every registered callback once, in
    // the order of registration. Later calls do nothing.
    void cancel() const;
    bool isCancelled() const;

    // Runs `callback` on cancel() while the registration lives; at once when
    // already cancelled.
    [[nodiscard]] Registration onCancel(std::function<void()> callback) const;

private:
    std::shared_ptr<Registration::State> _state;
};

// What a stage raises when it stops because its export was cancelled. The
// export engine ends its stream quietly instead of reporting it.
class ExportCancelledError : public StateError {
public:
    ExportCancelledError() : StateError("Export was cancelled.") {}
};

// Cancels a cancellation when destroyed: work started for a stream that is
// dropped stops with it.
class CancelOnExit {
public:
    explicit CancelOnExit(ExportCancellation cancellation) : _cancellation(std::move(cancellation)) {}
    CancelOnExit(const CancelOnExit &) = delete;
    CancelOnExit &operator=(const CancelOnExit &) = delete;
    ~CancelOnExit() { _cancellation.cancel(); }

private:
    ExportCancellation _cancellation;
};

}  // namespace zentrik
