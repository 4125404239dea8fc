#pragma once

// The resident memory of this process, for the memory benchmarks (Linux
// /proc; 0 elsewhere). MB here are 2^20 bytes, as in every benchmark.

namespace zentrik::bench {

// Resident now.
double residentMegabytes();
// The highest resident figure since the start or the last resetPeak().
double peakMegabytes();
// Starts a new peak from the present figure (the kernel's high-water mark).
void resetPeak();

}  // namespace zentrik::bench
