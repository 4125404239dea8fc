#pragma once

namespace zentrik {

// How many items of one natural width fit side by side in `available`, with
// `spacing` between them: from 1 (even when one does not fit) to `maximum`.
int columnsThatFit(double available, double naturalWidth, double spacing, int maximum);

}  // namespace zentrik
