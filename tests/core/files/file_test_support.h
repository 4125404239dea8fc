#pragma once

// Temporary folders, an injected path provider over them and small file helpers for the files tests.

#include "core/files/linked_audio_storage_path_provider.h"
#include "log/logger.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <string>

namespace zentrik::testing {

class FixedStoragePaths final : public LinkedAudioStoragePathProvider {
public:
    FixedStoragePaths(QString support, QString documents)
        : _support(support.toStdString()), _documents(documents.toStdString()) {}

    QCoro::Task<std::string> getApplicationSupportPath() const override { co_return _support; }
    QCoro::Task<std::string> getApplicationDocumentsPath() const override { co_return _documents; }

private:
    std::string _support;
    std::string _documents;
};

// A temporary root with "support", "documents" and "Music" below it (created on use).
class TemporaryFolders {
public:
    QString root() const { return _root.path(); }
    QString support() const { return _root.filePath(QStringLiteral("support")); }
    QString storage() const { return _root.filePath(QStringLiteral("support/linked_audio")); }
    QString documents() const { return _root.filePath(QStringLiteral("documents")); }
    QString music() const { return _root.filePath(QStringLiteral("Music")); }
    const FixedStoragePaths &paths() const { return _paths; }

private:
    QTemporaryDir _root;
    FixedStoragePaths _paths{support(), documents()};
};

// Writes the bytes to the path, creating missing folders; answers the path.
QString writeFile(const QString &path, const QByteArray &bytes);
QByteArray readFile(const QString &path);
// The names of the entries of a folder (files and folders, hidden ones too).
QStringList entriesOf(const QString &folder);

// Lets FINE records through while it lives.
class FineLogging {
public:
    FineLogging() : _previous(zt::log::rootLevel()) { zt::log::setRootLevel(zt::log::levels::Fine); }
    ~FineLogging() { zt::log::setRootLevel(_previous); }
    FineLogging(const FineLogging &) = delete;
    FineLogging &operator=(const FineLogging &) = delete;

private:
    zt::log::Level _previous;
};

}  // namespace zentrik::testing
