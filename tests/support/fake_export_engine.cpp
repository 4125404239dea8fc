/*
 * Streams a scripted export; a call by itself leaves no trace, since the body, including the
 * recording of the request, first runs when the consumer starts to iterate.
 */
#include "support/fake_export_engine.h"

namespace zentrik::testing {

QCoro::AsyncGenerator<double> FakeExportEngine::exportToMp3(ExportContentOptions options,
                                                            ExportMp3Layout layout,
                                                            WarningsCallback onWarnings,
                                                            std::string outputPath, ExportSource source,
                                                            ExportCancellation cancellation) {
    _requests.push_back({options, layout, outputPath, source, cancellation});
    co_await gate("start").enter();
    if (!_warnings.empty() && onWarnings) onWarnings(_warnings);
    for (double value : _progress) {
        co_await gate("progress").enter();
        // Checked after the gate, so an export cancelled while it is held here neither counts nor
        // yields the pending value.
        if (cancellation.isCancelled()) co_return;
        ++_yielded;
        co_yield value;
    }
}

}  // namespace zentrik::testing
