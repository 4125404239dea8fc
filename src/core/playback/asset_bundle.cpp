/*
 * Opens the path under Qt's ":/" resource root and reads it whole; a failed open throws.
 */
#include "core/playback/asset_bundle.h"

#include "core/errors.h"

#include <QFile>

namespace zentrik {

QByteArray loadAssetBytes(const std::string &assetPath) {
    QFile file(":/" + QString::fromStdString(assetPath));
    if (!file.open(QIODevice::ReadOnly)) throw StateError("Asset not found: " + assetPath);
    return file.readAll();
}

}  // namespace zentrik
