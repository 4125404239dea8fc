/*
 * Checks that the stub lists the system default as its one device, and that selecting an id or
 * none both answer with nullopt.
 */
#include "platform/mobile/stub_audio_device_service.h"

#include "support/run_task.h"

#include <gtest/gtest.h>

namespace zentrik {
namespace {

using testing::runTask;

TEST(StubAudioDeviceServiceTest, OffersTheDefaultAlone) {
    StubAudioDeviceService stub;
    EXPECT_EQ(runTask(stub.listDevices()), std::vector{AudioOutputDevice::systemDefault()});
    EXPECT_EQ(runTask(stub.selectDevice("7")), std::nullopt);
    EXPECT_EQ(runTask(stub.selectDevice(std::nullopt)), std::nullopt);
}

}  // namespace
}  // namespace zentrik
