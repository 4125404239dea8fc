/*
 * Scans the kernel's status text for one field per call, so a missing file or field yields 0
 * instead of an error.
 */
#include "process_memory.h"

#include <fstream>
#include <string>

namespace zentrik::bench {
namespace {

// A "Vm…:  <n> kB" line of /proc/self/status, in MB.
double statusMegabytes(const std::string &field) {
    std::ifstream status("/proc/self/status");
    std::string name;
    while (status >> name) {
        if (name == field) {
            double kilobytes = 0;
            status >> kilobytes;
            return kilobytes / 1024.0;
        }
        // Drops the rest of an unmatched line, so that the next read starts at a field name.
        std::getline(status, name);
    }
    return 0;
}

}  // namespace

double residentMegabytes() {
    return statusMegabytes("VmRSS:");
}

double peakMegabytes() {
    return statusMegabytes("VmHWM:");
}

void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

}  // namespace zentrik::bench
