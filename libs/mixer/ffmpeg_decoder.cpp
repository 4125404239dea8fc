#include "mixer/ffmpeg_decoder.h"

#include "mixer/error.h"
#include "mixer/ffmpeg_locator.h"
#include "mixer/sndfile_decoder.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace zt::mixer::detail {
namespace {

QString requireFfmpeg() {
    const auto program = findFfmpeg();
    if (!program) throw Error("Could not decode audio: the ffmpeg program was not found.");
    return *program;
}

void requireValid(const QTemporaryDir &folder) {
    if (!folder.isValid())
        throw Error("Could not decode audio: no temporary folder: " + folder.errorString().toStdString());
}

DecodedAudio convert(const QString &input, const QTemporaryDir &folder) {
    const QString output = folder.filePath("decoded.wav");
    QProcess process;
    process.start(requireFfmpeg(),
                  {"-nostdin", "-v", "error", "-y", "-i", input, "-vn", "-acodec", "pcm_f32le", output});
    if (!process.waitForStarted(-1)) throw Error("Could not decode audio: ffmpeg did not start.");
    process.waitForFinished(-1);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        const auto message = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        throw Error("Could not decode audio: ffmpeg failed: " + message.toStdString());
    }
    return decodeWithSndfile(output.toStdString());
}

}  // namespace

bool needsFfmpeg(std::span<const char> head) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(head[i]); };
    if (head.size() >= 8 && std::string_view(head.data() + 4, 4) == "ftyp") return true;
    if (head.size() >= 4 && std::string_view(head.data(), 4) == "ADIF") return true;
    // ADTS: a 12-bit sync word, then the layer bits, always 00 (MPEG audio
    // frames, which share the sync word, never have 00 there).
    return head.size() >= 2 && byte(0) == 0xff && (byte(1) & 0xf6) == 0xf0;
}

DecodedAudio decodeWithFfmpeg(const std::string &path) {
    const QTemporaryDir folder;
    requireValid(folder);
    return convert(QString::fromStdString(path), folder);
}

DecodedAudio decodeWithFfmpeg(const QByteArray &encoded) {
    const QTemporaryDir folder;
    requireValid(folder);
    const QString input = folder.filePath("encoded");
    QFile file(input);
    if (!file.open(QIODevice::WriteOnly) || file.write(encoded) != encoded.size() || !file.flush())
        throw Error("Could not decode audio: " + file.errorString().toStdString());
    file.close();
    return convert(input, folder);
}

}  // namespace zt::mixer::detail
