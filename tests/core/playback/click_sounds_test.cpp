/*
 * Checks the sounds that clicks and cues are made from. For the click samples it follows the path
 * from sound set to asset name, to bytes, to decoded audio, and compares loudness between
 * variants. For the cue tones it goes from type to spec, to synthesized samples, to a WAV file
 * that is decoded again. The volume profile is tested as a plain value whose copies differ in one
 * gain.
 */
#include "core/export/wave_file_decoder.h"
#include "core/playback/asset_bundle.h"
#include "core/playback/audio_cue_tone_library.h"
#include "core/playback/click_channel_volume_profile.h"
#include "core/playback/click_sound_set_assets.h"

#include "core/errors.h"
#include "mixer/decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zentrik {
namespace {

using std::chrono::milliseconds;

TEST(ClickSoundSetAssetsTest, PathsFollowTheKitFolder) {
    const auto mighty = ClickSoundSetAssets::forSoundSet(ClickSoundSet::mightyKit);
    EXPECT_EQ(mighty.accentHigh(), "assets/audio/click_kits/mighty_kit/mighty_kit_accent_high.wav");
    const auto drums = ClickSoundSetAssets::forSoundSet(ClickSoundSet::drumKit);
    // The field order is high accent, low accent, normal, subdivision; the volume profile below
    // lists its gains in the same order.
    EXPECT_EQ(drums.fields(),
              (ClickSoundSetAssets::Fields{"assets/audio/click_kits/drum_kit/drum_kit_accent_high.wav",
                                           "assets/audio/click_kits/drum_kit/drum_kit_accent_low.wav",
                                           "assets/audio/click_kits/drum_kit/drum_kit_normal.wav",
                                           "assets/audio/click_kits/drum_kit/drum_kit_subdivision.wav"}));
    EXPECT_EQ(drums.pathFor(ClickSoundVariant::accentLow), drums.accentLow());
    EXPECT_EQ(drums.pathFor(ClickSoundVariant::subdivision), drums.subdivision());
}

// Besides decoding, this holds the samples to a loudness order: both accents peak above the normal
// click, and the normal click above the subdivision. The two accents are not compared with each
// other. A replaced asset that breaks the order fails here.
TEST(ClickSoundSetAssetsTest, EveryAssetDecodesAndAccentsStandOut) {
    for (const auto set : enumValues<ClickSoundSet>()) {
        const auto assets = ClickSoundSetAssets::forSoundSet(set);
        std::array<float, 4> peaks{};
        for (const auto variant : enumValues<ClickSoundVariant>()) {
            const auto &path = assets.pathFor(variant);
            SCOPED_TRACE(path);
            const QByteArray bytes = loadAssetBytes(path);
            const ExportAudioClip clip = WaveFileDecoder().decode(bytes);
            EXPECT_EQ(clip.sampleRate(), 44100);
            // At 44100 Hz, 1000 frames are about 23 ms, so an empty or badly truncated file is
            // caught.
            EXPECT_GT(clip.frameCount(), 1000);
            // The live path decodes the same bytes to the same length.
            EXPECT_EQ(zt::mixer::decodeBytes(bytes).frames(), clip.frameCount());
            // The peak is the largest absolute value, since a waveform may swing further below
            // zero than above it.
            for (const float sample : clip.samples())
                peaks[static_cast<std::size_t>(variant)] =
                    std::max(peaks[static_cast<std::size_t>(variant)], std::fabs(sample));
        }
        // Unpacks by position, so it depends on the enum values of the variants running in this
        // order from zero.
        const auto [high, low, normal, subdivision] = peaks;
        EXPECT_GT(high, normal);
        EXPECT_GT(low, normal);
        EXPECT_GT(normal, subdivision);
    }
}

TEST(ClickSoundSetAssetsTest, AMissingAssetIsAStateError) {
    try {
        loadAssetBytes("assets/audio/none.wav");
        FAIL();
    } catch (const StateError &error) {
        EXPECT_EQ(error.message(), "Asset not found: assets/audio/none.wav");
    }
}

// The profile itself accepts a gain above 1, as the 1.5 shows. Limiting to the range 0 to 1
// happens in the audio engine's setter.
TEST(ClickChannelVolumeProfileTest, CopyWithVolumeReplacesOneGain) {
    const auto profile = ClickChannelVolumeProfile().copyWithVolume(ClickSoundVariant::subdivision, 0.25);
    EXPECT_EQ(profile.fields(), (ClickChannelVolumeProfile::Fields{1.0, 1.0, 1.0, 0.25}));
    EXPECT_EQ(profile.volumeFor(ClickSoundVariant::subdivision), 0.25);
    EXPECT_EQ(
        profile.copyWithVolume(ClickSoundVariant::accentLow, 1.5).volumeFor(ClickSoundVariant::accentLow),
        1.5);
    EXPECT_EQ(enumText(ClickSoundVariant::accentLow), "ClickSoundVariant.accentLow");
}

// Voice and custom file cues have no tone, so the lookup answers with an empty optional and
// callers must check before using it.
TEST(AudioCueToneLibraryTest, TableOfTones) {
    const struct {
        AudioCueType type;
        std::optional<AudioCueToneSpec> spec;
    } cases[] = {
        {AudioCueType::intervalSignal,
         AudioCueToneSpec{800.0, milliseconds(180), "generated://cue/interval_signal.wav"}},
        {AudioCueType::maxSignal,
         AudioCueToneSpec{1000.0, milliseconds(180), "generated://cue/max_signal.wav"}},
        {AudioCueType::lowPulse, AudioCueToneSpec{450.0, milliseconds(120), "generated://cue/low_pulse.wav"}},
        {AudioCueType::midPulse, AudioCueToneSpec{800.0, milliseconds(120), "generated://cue/mid_pulse.wav"}},
        {AudioCueType::highPulse,
         AudioCueToneSpec{1000.0, milliseconds(120), "generated://cue/high_pulse.wav"}},
        {AudioCueType::voice, std::nullopt},
        {AudioCueType::customFile, std::nullopt},
    };
    for (const auto &[type, spec] : cases)
        EXPECT_EQ(AudioCueToneLibrary::specFor(type), spec) << enumText(type);
}

// The expected sizes follow from the duration: 180 ms at 44100 Hz are 7938 samples, and with two
// bytes each plus a 44-byte header the file has 15920 bytes. The fade is a twentieth of the
// samples, rounded down: 7938 / 20 gives 396.
TEST(AudioCueToneLibraryTest, ToneSizesAndEnvelope) {
    const struct {
        AudioCueType type;
        std::size_t samples;
        std::int64_t fade;
        qsizetype bytes;
    } cases[] = {
        {AudioCueType::intervalSignal, 7938, 396, 15920}, {AudioCueType::maxSignal, 7938, 396, 15920},
        {AudioCueType::lowPulse, 5292, 264, 10628},       {AudioCueType::midPulse, 5292, 264, 10628},
        {AudioCueType::highPulse, 5292, 264, 10628},
    };
    for (const auto &[type, count, fade, bytes] : cases) {
        SCOPED_TRACE(enumText(type));
        const auto spec = *AudioCueToneLibrary::specFor(type);
        const auto samples = AudioCueToneLibrary::synthesize(spec);
        ASSERT_EQ(samples.size(), count);
        // Results are compared for exact equality, so the order of the multiplications matters.
        // Regrouping them here or in the synthesizer can change the last bit and fail the test.
        const auto tone = [&](std::int64_t i, double envelope) {
            return static_cast<float>(
                std::sin((static_cast<double>(i) / 44100.0) * (spec.frequency * 2.0 * std::numbers::pi)) *
                0.35 * envelope);
        };
        const auto n = static_cast<std::int64_t>(count);
        EXPECT_EQ(samples[0], 0.0f);
        // Halfway through the fade-in the envelope is one half, for example 198 / 396.
        EXPECT_EQ(samples[fade / 2],
                  tone(fade / 2, static_cast<double>(fade / 2) / static_cast<double>(fade)));
        EXPECT_EQ(samples[fade], tone(fade, 1.0));
        // The fade-out stops one step above zero: the last sample still has an envelope of 1 / 396
        // for the longer tones, so it is not silent.
        EXPECT_EQ(samples[n - 1], tone(n - 1, 1.0 / static_cast<double>(fade)));
        EXPECT_NE(samples[n - 1], 0.0f);

        const QByteArray file = AudioCueToneLibrary::buildWaveFile(spec);
        EXPECT_EQ(file.size(), bytes);
        const ExportAudioClip clip = WaveFileDecoder().decode(file);
        // The tone is mono, so the decoded frame count equals the sample count.
        EXPECT_EQ(clip.channelCount(), 1);
        EXPECT_EQ(clip.frameCount(), n);
    }
}

}  // namespace
}  // namespace zentrik
