/*
 * Reduces each version text to its first three numbers and compares those, so an unreadable
 * version on either side never counts as newer.
 */
#include "features/updates/version_compare.h"

#include <QList>

namespace zentrik {

std::optional<std::array<long long, 3>> parseVersion(QStringView text) {
    if (text.startsWith(u'v')) text = text.mid(1);
    // Cuts from the first '-' or '+' before splitting, so dots in a suffix such as "-beta.1" add
    // no parts.
    const qsizetype suffix = [&] {
        for (qsizetype i = 0; i < text.size(); ++i)
            if (text[i] == u'-' || text[i] == u'+') return i;
        return text.size();
    }();
    const auto parts = text.left(suffix).split(u'.');
    if (parts.size() < 3) return std::nullopt;
    std::array<long long, 3> numbers{};
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const QStringView part = parts[static_cast<qsizetype>(i)];
        // toLongLong would skip leading blanks; asking for a digit first refuses them. A number
        // too large also clears ok.
        bool ok = !part.isEmpty() && part.front().isDigit();
        numbers[i] = ok ? part.toLongLong(&ok) : 0;
        if (!ok) return std::nullopt;
    }
    return numbers;
}

bool isNewerVersion(QStringView remote, QStringView current) {
    const auto remoteVersion = parseVersion(remote);
    const auto currentVersion = parseVersion(current);
    // Arrays compare from the front, so 1.10.0 beats 1.9.9, while 1.2.3-beta and 1.2.3 are equal.
    return remoteVersion && currentVersion && *remoteVersion > *currentVersion;
}

}  // namespace zentrik
