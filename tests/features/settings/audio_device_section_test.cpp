/*
 * Runs the audio device section against a fake device service whose calls can be held at named
 * gates. The section lists the devices as soon as it is constructed, puts the system default in
 * front, and sends the id behind the chosen index to the service. The choice is kept by the
 * service and not by the section, so the tests compare the two. A gate has to be held before the
 * call it should stop.
 */
#include "features/settings/audio_device_section.h"

#include "support/fake_audio_device_service.h"
#include "support/run_task.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace zentrik {
namespace {

using testing::FakeAudioDeviceService;
using testing::runTask;

class AudioDeviceSectionTest : public ::testing::Test {
protected:
    AudioDeviceSectionTest() {
        // The ids differ from the positions on purpose: with the system default at index 0, index
        // 1 stands for "3" and index 2 for "7".
        service.setDevices({{"3", "Studio Monitors", false}, {"7", "Headphones", false}});
    }
    FakeAudioDeviceService service;
};

TEST_F(AudioDeviceSectionTest, ListsTheSystemDefaultFirstAndShowsTheSelectionInForce) {
    AudioDeviceSection section(service);
    EXPECT_FALSE(section.state().loading);
    EXPECT_EQ(section.state().deviceNames, (QStringList{"System Default", "Studio Monitors", "Headphones"}));
    EXPECT_EQ(section.state().selectedIndex, 0);

    section.select(2);
    EXPECT_EQ(service.selectRequests().back(), std::optional<std::string>("7"));
    EXPECT_EQ(section.state().selectedIndex, 2);

    // Opened again in the same process: the earlier choice shows.
    AudioDeviceSection reopened(service);
    // The two sections share nothing but the service, so this index can only have come from there.
    EXPECT_EQ(reopened.state().selectedIndex, 2);
}

TEST_F(AudioDeviceSectionTest, AFailedSwitchShowsTheSystemDefault) {
    service.setFailingDevice("3");
    AudioDeviceSection section(service);
    // Selecting a working device first makes the fall back to index 0 visible: without it the
    // index would have been 0 all along.
    section.select(2);
    section.select(1);
    EXPECT_EQ(service.selectRequests().back(), std::optional<std::string>("3"));
    EXPECT_EQ(section.state().selectedIndex, 0);
    EXPECT_EQ(section.state().deviceNames[section.state().selectedIndex], "System Default");
}

TEST_F(AudioDeviceSectionTest, RefreshReadsTheListAgainWithASpinnerMeanwhile) {
    AudioDeviceSection section(service);
    // Held after construction, so the first listing is done and just the refresh waits.
    service.gate("listDevices").hold();
    service.setDevices({{"9", "USB Interface", false}});
    section.refresh();
    EXPECT_TRUE(section.state().loading);
    service.gate("listDevices").release();
    EXPECT_FALSE(section.state().loading);
    EXPECT_EQ(section.state().deviceNames, (QStringList{"System Default", "USB Interface"}));
}

TEST_F(AudioDeviceSectionTest, AnswersThatArriveAfterTheSectionClosedAreDropped) {
    service.gate("listDevices").hold();
    auto section = std::make_unique<AudioDeviceSection>(service);
    section.reset();
    service.gate("listDevices").release();

    // The gate lets calls through again, because the second section needs its list before
    // select(1) can find "3".
    service.gate("listDevices").proceed();
    service.gate("selectDevice").hold();
    section = std::make_unique<AudioDeviceSection>(service);
    section->select(1);
    section.reset();
    service.gate("selectDevice").release();
    // Dropping the answer does not undo the switch: the service still made it after the section
    // was gone.
    EXPECT_EQ(service.selected(), std::optional<std::string>("3"));
}

TEST(SelectedDeviceIndexTest, FindsTheIdOrFallsBackToTheFirst) {
    const std::vector<AudioOutputDevice> devices{AudioOutputDevice::systemDefault(), {"5", "Five", false}};
    EXPECT_EQ(selectedDeviceIndex(devices, std::nullopt), 0);
    EXPECT_EQ(selectedDeviceIndex(devices, "5"), 1);
    EXPECT_EQ(selectedDeviceIndex(devices, "6"), 0);
    // An empty list gives 0 as well, so the result does not prove that there is an element at that
    // index.
    EXPECT_EQ(selectedDeviceIndex({}, "5"), 0);
}

}  // namespace
}  // namespace zentrik
