/*
 * Starts the fake engine and gives it one voice, "alex".
 */
#include "dialog_test_bench.h"

namespace zentrik {

DialogTestBench::DialogTestBench() {
    testing::runTask(engine.initialize());
    engine.setVoices({TextToSpeechVoice({"Alex", "en-GB", "alex"})});
}

}  // namespace zentrik
