#include "core/files/header_reading_audio_file_check.h"

#include "async/run_in_background.h"
#include "core/errors.h"
#include "mixer/audio_file_reader.h"
#include "mixer/error.h"

namespace zentrik {

QCoro::Task<void> HeaderReadingAudioFileCheck::requirePlayable(std::string path, std::string name) const {
    // A named task: GCC 12 destroys a lambda that is a temporary of a co_await expression twice.
    auto reading = zt::async::runInBackground([path, name] {
        try {
            zt::mixer::checkAudioFile(path);
        } catch (const zt::mixer::Error &error) {
            throw FormatError(name + " cannot be played: " + error.what());
        }
    });
    co_await std::move(reading);
}

}  // namespace zentrik
