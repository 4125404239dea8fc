/*
 * Lays out a project's events on a 44,100 Hz stereo timeline, then mixes them in blocks. render
 * checks every clip's format and turns the events into placements sorted by start. mixInto walks
 * those placements once, keeps the events that sound in the current block in a list, adds each
 * into the block and hands it to the sink. It relies on render's checks and order and repeats
 * neither.
 */
#include "core/export/offline_pcm_audio_renderer.h"

#include "core/errors.h"
#include "core/export/export_frames.h"
#include "core/playback/wave_file_encoder.h"
#include "mixer/audio_file_reader.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace zentrik {
namespace {

constexpr std::int64_t kRate = 44100;
constexpr std::int64_t kChannels = 2;

// `frames` frames of `source` added into `destination` at `gain`, each sum
// clamped to -1..1 (NaN as +1), in double precision.
void addInto(float *destination, const float *source, std::int64_t frames, double gain) {
    for (std::int64_t i = 0; i < frames * kChannels; ++i) {
        const double value = static_cast<double>(destination[i]) + static_cast<double>(source[i]) * gain;
        destination[i] = static_cast<float>(std::isnan(value) ? 1.0 : std::clamp(value, -1.0, 1.0));
    }
}

}  // namespace

RenderedAudioBuffer OfflinePcmAudioRenderer::render(const ResolvedExportProject &project) {
    for (const auto &event : project.audioEvents()) {
        const auto &clip = event.clip();
        if (clip.sampleRate() != kRate)
            throw InvalidArgumentError(clip.sampleRate(), "clip.sampleRate",
                                       "Export audio clips must match the renderer sample rate.");
        if (clip.channelCount() != kChannels)
            throw InvalidArgumentError(clip.channelCount(), "clip.channelCount",
                                       "Export audio clips must match the renderer channel count.");
    }
    // A negative duration gives an empty mix.
    const std::int64_t totalFrames = std::max<std::int64_t>(_frameCountForDuration(project.duration()), 0);
    // A project too long for its WAV file would wrap the file's size fields.
    WaveFileEncoder::requireWithinSizeFields(totalFrames * kChannels);
    std::vector<RenderedAudioBuffer::Placement> placements;
    const auto &events = project.audioEvents();
    for (std::size_t i = 0; i < events.size(); ++i) {
        // A negative offset starts at frame 0 with the clip's first frame.
        const std::int64_t start =
            _frameCountForDuration(std::max(events[i].timelineOffset(), std::chrono::microseconds::zero()));
        // Cuts a clip at the project's end: in a 2 s project (88,200 frames), a 3 s clip starting
        // at 1 s keeps 44,100 frames. An event starting at or past the end gets zero or less and
        // is left out.
        const std::int64_t frames = std::min(events[i].clip().frameCount(), totalFrames - start);
        if (frames > 0) placements.push_back({i, start, frames});
    }
    // mixInto's single forward walk needs this order.
    std::stable_sort(placements.begin(), placements.end(),
                     [](const auto &a, const auto &b) { return a.startFrame < b.startFrame; });
    return {events, std::move(placements), totalFrames, project.duration()};
}

std::int64_t OfflinePcmAudioRenderer::_frameCountForDuration(std::chrono::microseconds duration) {
    return framesIn(duration, kRate);
}

void RenderedAudioBuffer::mixInto(const BlockSink &sink, const ExportCancellation &cancellation,
                                  WorkProgress &progress) const {
    // An event that sounds in the current block, with its file's reader when
    // its clip is streamed.
    struct Sounding {
        // Points into _placements, which does not change during the pass.
        const Placement *placement;
        std::unique_ptr<zt::mixer::AudioFileReader> reader;
    };
    progress.setTotal(_frameCount);
    std::vector<float> block(static_cast<std::size_t>(blockFrames * kChannels));
    std::vector<float> streamed;
    // In list order, so that each frame gets its events' sums in that order.
    std::vector<Sounding> sounding;
    auto next = _placements.begin();
    for (std::int64_t blockStart = 0; blockStart < _frameCount; blockStart += blockFrames) {
        if (cancellation.isCancelled()) throw ExportCancelledError();
        const std::int64_t blockEnd = std::min(_frameCount, blockStart + blockFrames);
        // Readers are opened only when their event's first block is reached, so files of later
        // events stay closed until then.
        for (; next != _placements.end() && next->startFrame < blockEnd; ++next) {
            Sounding starting{&*next, nullptr};
            const ExportAudioClip &clip = _events[next->event].clip();
            if (clip.isStreamed()) {
                starting.reader = clip.source()->reader(static_cast<int>(kRate));
                // Positioned once; each later read continues where the last block's read ended.
                starting.reader->seek(clip.firstFrame());
                streamed.resize(block.size());
            }
            // Placements arrive by start time but must be summed by list index, because clamping
            // makes the order count. If event 1 already sounds when event 0 starts, event 0 is
            // inserted before it.
            const auto at = std::upper_bound(
                sounding.begin(), sounding.end(), next->event,
                [](std::size_t event, const Sounding &other) { return event < other.placement->event; });
            sounding.insert(at, std::move(starting));
        }
        // The last block may be shorter, so only the part handed over is cleared.
        std::fill(block.begin(), block.begin() + (blockEnd - blockStart) * kChannels, 0.0f);
        for (auto &event : sounding) {
            const Placement &placement = *event.placement;
            const std::int64_t from = std::max(placement.startFrame, blockStart);
            const std::int64_t to = std::min(placement.startFrame + placement.frames, blockEnd);
            if (from >= to) continue;
            const ExportAudioEvent &audio = _events[placement.event];
            const float *source = nullptr;
            std::int64_t frames = to - from;
            if (event.reader) {
                // A short read lowers `frames`, so the rest of this event's stretch adds nothing
                // instead of mixing in stale samples.
                frames = event.reader->read(streamed.data(), frames);
                source = streamed.data();
            } else {
                // For a clip placed at frame 5,000, the block from 4,096 takes source frame 0 into
                // block frame 904; the block from 8,192 goes on at source frame 3,192.
                source = audio.clip().samples().data() + (from - placement.startFrame) * kChannels;
            }
            addInto(block.data() + (from - blockStart) * kChannels, source, frames, audio.gain());
        }
        // Drops finished events together with their readers, so that the list holds just what
        // sounds on into the next block.
        std::erase_if(sounding, [blockEnd](const Sounding &event) {
            return event.placement->startFrame + event.placement->frames <= blockEnd;
        });
        sink(std::span<const float>(block.data(),
                                    static_cast<std::size_t>((blockEnd - blockStart) * kChannels)));
        // Counted after the sink returns, so a block whose sink throws is not reported.
        progress.advance(blockEnd - blockStart);
    }
}

}  // namespace zentrik
