#pragma once

// The application's asset bundle: the files under assets/ packaged as Qt
// resources, each addressed by its path from the repository root, as
// "assets/audio/click_kits/tock/tock_normal.wav". Any thread.

#include <QByteArray>

#include <string>

namespace zentrik {

// The asset's bytes; StateError "Asset not found: " + path.
QByteArray loadAssetBytes(const std::string &assetPath);

}  // namespace zentrik
