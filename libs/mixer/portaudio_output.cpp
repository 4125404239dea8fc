/*
 * Plays a renderer through a PortAudio callback stream and lists the devices that can do so. Each
 * output holds its own PortAudio initialisation from construction to destruction, which keeps
 * device indices usable for the check in the constructor and for open. After open and start,
 * PortAudio's thread drives the renderer through renderCallback until close.
 */
#include "mixer/portaudio_output.h"

#include "mixer/error.h"

#include <portaudio.h>

#include <chrono>
#include <string>

#if ZT_MIXER_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

namespace zt::mixer {
namespace {

#if ZT_MIXER_HAVE_ALSA
// ALSA reports every PCM it cannot open while PortAudio probes; on a machine
// without a sound card that is a screenful of noise on stderr.
void ignoreAlsaError(const char *, int, const char *, int, const char *, ...) {}
#endif

void check(PaError error, const char *what) {
    if (error != paNoError) throw Error(std::string(what) + ": " + Pa_GetErrorText(error));
}

int renderCallback(const void *, void *output, unsigned long frames, const PaStreamCallbackTimeInfo *,
                   PaStreamCallbackFlags status, void *renderer) {
    // Stamped from the steady clock rather than PortAudio's stream time, because BlockInfo
    // promises steady time.
    const BlockInfo block{.callbackTime = std::chrono::duration_cast<std::chrono::microseconds>(
                              std::chrono::steady_clock::now().time_since_epoch()),
                          .underflow = (status & paOutputUnderflow) != 0};
    // The cast is valid because open passes a Renderer pointer as user data; a pointer to a
    // derived type could point elsewhere.
    static_cast<Renderer *>(renderer)->render(static_cast<float *>(output), static_cast<std::int64_t>(frames),
                                              block);
    return paContinue;
}

bool isOutputDevice(PaDeviceIndex index) {
    // The range test also covers a negative count, which PortAudio returns as an error. Input-only
    // devices have zero output channels and fail the second test.
    const PaDeviceInfo *info = index >= 0 && index < Pa_GetDeviceCount() ? Pa_GetDeviceInfo(index) : nullptr;
    return info != nullptr && info->maxOutputChannels > 0;
}

}  // namespace

PortAudioLibrary::PortAudioLibrary() {
#if ZT_MIXER_HAVE_ALSA
    // Must precede Pa_Initialize, which does the probing that triggers the messages.
    snd_lib_error_set_handler(&ignoreAlsaError);
#endif
    // If this throws, the destructor does not run, so a failed initialisation is not paired with
    // Pa_Terminate.
    check(Pa_Initialize(), "Could not start PortAudio");
}

PortAudioLibrary::~PortAudioLibrary() {
    Pa_Terminate();
}

PortAudioOutput::PortAudioOutput(std::optional<int> deviceId) : _deviceId(deviceId) {
    // _library is a member, so PortAudio is already running here, and it is released again if this
    // throws.
    if (deviceId && !isOutputDevice(*deviceId))
        throw Error("Unknown audio output device: " + std::to_string(*deviceId));
}

PortAudioOutput::~PortAudioOutput() {
    // The stream has to close before the members are destroyed, since destroying _library may shut
    // PortAudio down.
    close();
}

void PortAudioOutput::open(Renderer &renderer, const StreamFormat &format) {
    const PaDeviceIndex device = _deviceId ? *_deviceId : Pa_GetDefaultOutputDevice();
    if (device == paNoDevice) throw Error("No audio output device is available.");
    PaStreamParameters parameters{};
    parameters.device = device;
    parameters.channelCount = format.channels;
    parameters.sampleFormat = paFloat32;
    parameters.suggestedLatency = Pa_GetDeviceInfo(device)->defaultLowOutputLatency;
    _renderer = &renderer;
    PaStream *stream = nullptr;
    // The null parameters mean no input. The renderer must outlive the stream, as the callback
    // uses this pointer until close returns.
    check(Pa_OpenStream(&stream, nullptr, &parameters, format.sampleRate,
                        static_cast<unsigned long>(format.blockFrames), paNoFlag, &renderCallback, _renderer),
          "Could not open the audio output");
    // Set only on success, so after a failed first open start still throws and close does nothing.
    _stream = stream;
}

void PortAudioOutput::start() {
    if (_stream == nullptr) throw Error("The audio output is not open.");
    check(Pa_StartStream(_stream), "Could not start the audio output");
}

void PortAudioOutput::close() noexcept {
    if (_stream == nullptr) return;
    Pa_CloseStream(_stream);  // stops the stream first; returns after the last callback
    _stream = nullptr;
}

std::vector<OutputDevice> PortAudioBackend::listDevices() {
    // Keeps PortAudio initialised for the whole listing; the names are copied into strings, so the
    // result stays valid once it is released.
    PortAudioLibrary library;
    std::vector<OutputDevice> devices;
    const PaDeviceIndex defaultDevice = Pa_GetDefaultOutputDevice();
    for (PaDeviceIndex index = 0; index < Pa_GetDeviceCount(); ++index) {
        if (!isOutputDevice(index)) continue;
        devices.push_back({index, Pa_GetDeviceInfo(index)->name, index == defaultDevice});
    }
    return devices;
}

std::unique_ptr<Output> PortAudioBackend::createOutput(std::optional<int> deviceId) {
    return std::make_unique<PortAudioOutput>(deviceId);
}

}  // namespace zt::mixer
