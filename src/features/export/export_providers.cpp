/*
 * Wires the export objects into the provider container; reading the controller's provider also
 * reads the estimator's, which in turn reads both repositories.
 */
#include "features/export/export_providers.h"

#include "core/providers/app_providers.h"
#include "core/providers/file_export_providers.h"

namespace zentrik {

using zt::providers::Provider;
using zt::providers::Ref;

const Provider<ExportDurationEstimator> exportDurationEstimatorProvider(
    "exportDurationEstimatorProvider", [](Ref &ref) {
        return std::make_shared<ExportDurationEstimator>(ref.read(songRepositoryProvider),
                                                         ref.read(setlistRepositoryProvider));
    });

const Provider<ExportController> exportControllerProvider("exportControllerProvider", [](Ref &ref) {
    // The controller stores references to these objects, so they must outlive it. Its naming is
    // left at the default: the current time and a random suffix.
    return std::make_shared<ExportController>(ref.read(exportEngineProvider),
                                              ref.read(exportFileServiceProvider),
                                              ref.read(exportDurationEstimatorProvider));
});

}  // namespace zentrik
