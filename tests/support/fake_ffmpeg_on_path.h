#pragma once

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

#include <stdexcept>

namespace zentrik::testing {

// `ffmpeg` scripts in a folder of their own, which stands alone on PATH while
// the object lives.
class FakeFfmpegOnPath {
public:
    FakeFfmpegOnPath() : _previous(qgetenv("PATH")) { qputenv("PATH", _folder.path().toUtf8()); }
    ~FakeFfmpegOnPath() { qputenv("PATH", _previous); }

    // Installs `ffmpeg` with this shell script body.
    void install(const QString &body) const {
        const QString path = programPath();
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write the fake ffmpeg");
        file.write(("#!/bin/sh\n" + body + "\n").toUtf8());
        file.close();
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Installs an `ffmpeg` that writes its process id to a file and then
    // waits for two minutes; answers the file's path.
    QString installLingering() const {
        const QString pidFile = filePath("pid");
        install("echo $$ > '" + pidFile + "'; exec /bin/sleep 120");
        return pidFile;
    }
    QString programPath() const { return _folder.filePath("ffmpeg"); }
    QString filePath(const QString &name) const { return _folder.filePath(name); }

private:
    QTemporaryDir _folder;
    QByteArray _previous;
};

}  // namespace zentrik::testing
