#pragma once

#include <QStringView>

#include <array>
#include <optional>

namespace zentrik {

// "1.2.3", "v1.2.3", "1.2.3-beta.1+build": major, minor and patch; none when
// fewer than three numbers lead the text. Parts after the third are ignored.
std::optional<std::array<long long, 3>> parseVersion(QStringView text);

// True only when both parse and the remote version is greater.
bool isNewerVersion(QStringView remote, QStringView current);

}  // namespace zentrik
