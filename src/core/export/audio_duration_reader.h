#pragma once

#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>
#include <string>

class QFile;

namespace zentrik {

// The length of an audio file read from its headers alone: WAV, MP3 (a
// constant-bit-rate estimate from the first frame), Ogg Vorbis (the last
// page's granule position) and FLAC (stream information), chosen by the
// path's ending in any letter case. None when the file is missing, of another
// type or unreadable; it never throws. Reads at most some 64 KiB. UI thread.
class AudioDurationReader {
public:
    QCoro::Task<std::optional<std::chrono::milliseconds>> readDuration(std::string path) const;

private:
    using Duration = std::optional<std::chrono::milliseconds>;
    static Duration _readWavDuration(QFile &file);
    static Duration _readMp3Duration(QFile &file);
    static Duration _readOggVorbisDuration(QFile &file);
    static Duration _readFlacDuration(QFile &file);
};

}  // namespace zentrik
