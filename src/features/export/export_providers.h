#pragma once

// The providers of the export screen: the duration estimator and the export
// controller, one per process.

#include "features/export/export_controller.h"
#include "features/export/export_duration_estimator.h"

#include "providers/container.h"

namespace zentrik {

extern const zt::providers::Provider<ExportDurationEstimator> exportDurationEstimatorProvider;
// Lives as long as the process, so that an export outlives the sheet.
extern const zt::providers::Provider<ExportController> exportControllerProvider;

}  // namespace zentrik
