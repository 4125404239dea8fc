// Cost of a log call: discarded below the root level, and delivered to one
// listener (workers log while the UI thread does too).

#include "log/logger.h"

#include <benchmark/benchmark.h>

namespace {

void discardedRecord(benchmark::State &state) {
    zt::log::setRootLevel(zt::log::levels::Info);
    const zt::log::Logger logger("Bench");
    for (auto _ : state) logger.fine("discarded");
}
BENCHMARK(discardedRecord);

void deliveredRecord(benchmark::State &state) {
    zt::log::setRootLevel(zt::log::levels::Info);
    std::size_t bytes = 0;
    const auto id = zt::log::addListener(
        [&bytes](const zt::log::LogRecord &record) { bytes += zt::log::formatConsoleLine(record).size(); });
    const zt::log::Logger logger("Bench");
    for (auto _ : state) logger.info("delivered", std::string("Bad state: example"));
    zt::log::removeListener(id);
    benchmark::DoNotOptimize(bytes);
}
BENCHMARK(deliveredRecord)->Threads(1)->Threads(4);

}  // namespace

BENCHMARK_MAIN();
