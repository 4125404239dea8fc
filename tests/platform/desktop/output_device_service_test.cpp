// The output-device service over the real engine, mixer client and mixer,
// on two hand-pumped null devices.

#include "platform/desktop/output_device_service.h"

#include "core/playback/mixer_audio_engine.h"
#include "core/playback/system_mixer_client.h"
#include "support/fake_audio_services.h"
#include "support/fake_clock.h"
#include "support/log_capture.h"
#include "support/null_output_backend.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

namespace zentrik {
namespace {

using testing::LogCapture;
using testing::NullOutputBackend;
using testing::runTask;

class OutputDeviceServiceTest : public ::testing::Test {
protected:
    // Starting the engine opens the default output, which is the first entry in outputs.opened for
    // every test.
    void SetUp() override { runTask(engine.initialize()); }

    // The devices opened since start: none stands for the default.
    std::vector<std::optional<int>> openedSinceStart() const {
        // Skips the entry made by SetUp. begin() + 1 relies on that entry being there, so call
        // this only after the engine has started.
        return {outputs.opened.begin() + 1, outputs.opened.end()};
    }

    // The members build on one another in this order: the mixer takes the clock, the client the
    // mixer and the outputs, the engine the client and the session, and the service both client
    // and engine. Reordering them would hand out references to objects not yet constructed.
    testing::FakeClock clock;
    zt::mixer::Mixer mixer{clock};
    NullOutputBackend outputs;
    std::shared_ptr<SystemMixerClient> client = std::make_shared<SystemMixerClient>(mixer, outputs);
    std::shared_ptr<testing::RecordingAudioSession> session =
        std::make_shared<testing::RecordingAudioSession>();
    // The client and the session are shared with the fixture, which lets the tests inspect the
    // session's calls and handler while the engine uses it.
    MixerAudioEngine engine{client, session, std::make_unique<testing::RecordingTextToSpeech>()};
    OutputDeviceService service{client, engine};
};

// The default has no id at all, while real devices carry their number as text, which is the form
// selectDevice takes.
TEST_F(OutputDeviceServiceTest, ListsTheSystemDefaultFirstThenTheLibrarysDevices) {
    EXPECT_EQ(runTask(service.listDevices()),
              (std::vector<AudioOutputDevice>{{std::nullopt, "System Default", true},
                                              {"3", "Built-in Output", false},
                                              {"7", "USB Interface", false}}));
}

// The failure is logged and not thrown, so a caller still has one entry to offer.
TEST_F(OutputDeviceServiceTest, AFailedListingGivesTheDefaultAlone) {
    LogCapture logs;
    outputs.failListing = true;
    EXPECT_EQ(runTask(service.listDevices()), std::vector{AudioOutputDevice::systemDefault()});
    EXPECT_EQ(logs.lines(), std::vector<std::string>{"WARNING [OutputDeviceService] Failed to list playback "
                                                     "devices.\n  Error: Device enumeration failed"});
}

TEST_F(OutputDeviceServiceTest, AListedDeviceTakesOverTheRunningOutput) {
    // Chosen before the switches so that the end of the test can tell whether the restart carries
    // it over.
    engine.selectClickSoundSet(ClickSoundSet::blip);
    LogCapture logs;
    EXPECT_EQ(runTask(service.selectDevice("7")), std::optional<std::string>("7"));
    EXPECT_EQ(openedSinceStart(), std::vector<std::optional<int>>{7});
    EXPECT_TRUE(engine.isInitialized());
    // The two calls date from SetUp. A restart would have added more, so device 7 was taken over
    // by the running engine.
    EXPECT_EQ(session->calls, (std::vector<std::string>{"configureForPlayback", "activate"})) << "no restart";
    EXPECT_EQ(logs.lines(), (std::vector<std::string>{
                                "INFO [OutputDeviceService] Switching audio output to: USB Interface (ID: 7)",
                                "INFO [OutputDeviceService] Audio output switched to: USB Interface."}));

    // Back to the default: the engine restarts there.
    session->setInterruptionHandler([](bool, AudioInterruptionReason) {});
    EXPECT_EQ(runTask(service.selectDevice(std::nullopt)), std::nullopt);
    EXPECT_EQ(openedSinceStart(), (std::vector<std::optional<int>>{7, std::nullopt}));
    EXPECT_TRUE(engine.isInitialized());
    EXPECT_FALSE(session->hasInterruptionHandler()) << "the restart clears the interruption handler";
    EXPECT_EQ(engine.currentSoundSet(), ClickSoundSet::blip);
    EXPECT_EQ(logs.lines().back(), "INFO [OutputDeviceService] Engine reinitialized on OS default device.");
    // The capture spans both selections. Entries 0 and 1 belong to the switch to device 7, so the
    // return to the default begins at 2.
    EXPECT_EQ(logs.lines()[2], "INFO [OutputDeviceService] Switching to System Default via engine reinit.");
}

// The id comes back as given although nothing was switched, so the answer is no proof of a change.
// "7x" is refused even though 7 is listed, the empty text is an invalid id and not the default,
// and "99" is a proper number that no device has.
TEST_F(OutputDeviceServiceTest, UnusableIdsChangeNothingButAreAnswered) {
    const struct {
        const char *id;
        const char *warning;
    } cases[] = {
        {"abc", "WARNING [OutputDeviceService] Invalid device ID: abc"},
        {"7x", "WARNING [OutputDeviceService] Invalid device ID: 7x"},
        {"", "WARNING [OutputDeviceService] Invalid device ID: "},
        {"99", "WARNING [OutputDeviceService] Device with ID 99 not found."},
    };
    for (const auto &c : cases) {
        // A new capture for each case, so that exactly one warning is compared with the expected
        // one.
        LogCapture logs;
        EXPECT_EQ(runTask(service.selectDevice(c.id)), std::optional<std::string>(c.id));
        EXPECT_EQ(logs.lines(), std::vector<std::string>{c.warning});
    }
    EXPECT_TRUE(openedSinceStart().empty());
}

// Only the numbered devices refuse here, so the fallback to the default succeeds. The refused
// attempt leaves no entry in opened, and the empty result tells the caller that the default is now
// in use.
TEST_F(OutputDeviceServiceTest, ARefusedSwitchRestartsOnTheDefault) {
    outputs.refuseDevices = true;
    LogCapture logs;
    EXPECT_EQ(runTask(service.selectDevice("3")), std::nullopt);
    EXPECT_TRUE(engine.isInitialized());
    EXPECT_EQ(openedSinceStart(), std::vector<std::optional<int>>{std::nullopt});
    EXPECT_EQ(logs.lines()[1],
              "SEVERE [OutputDeviceService] Failed to switch audio device.\n  Error: Device unavailable");
}

TEST_F(OutputDeviceServiceTest, AFailedRestartKeepsTheSelectionSilently) {
    EXPECT_EQ(runTask(service.selectDevice("7")), std::optional<std::string>("7"));
    // Set only after device 7 has been selected, so that there is an earlier selection to keep.
    outputs.refuseDefault = true;
    LogCapture logs;
    // The restart fails, and so does the fallback restart: the selection stays.
    EXPECT_EQ(runTask(service.selectDevice(std::nullopt)), std::optional<std::string>("7"));
    EXPECT_FALSE(engine.isInitialized());
    // Two lines and no third: the failure of the fallback restart is not logged by itself. The
    // returned "7" is therefore only the selection, as the engine is no longer initialised.
    EXPECT_EQ(logs.lines().size(), 2u);
    EXPECT_EQ(logs.lines()[1],
              "SEVERE [OutputDeviceService] Failed to switch audio device.\n  Error: Device unavailable");
}

}  // namespace
}  // namespace zentrik
