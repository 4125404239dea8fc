/*
 * Gives QML access to the kit's plain C++ rules through one stateless object. Most methods pass
 * straight on to the free function of the same name and convert only what QML cannot hold
 * directly, such as flags and vectors. The accent level methods do their own work, translating
 * between names and numbers by position in the enum's name table.
 */
#include "kit/kit_support.h"

#include "async/zone.h"
#include "core/domain/accent_level.h"
#include "kit/activation_key.h"
#include "kit/beat_rows.h"
#include "kit/contrast.h"
#include "kit/layout_rules.h"
#include "kit/text_rules.h"

#include <stdexcept>

namespace zentrik {

bool KitSupport::isActivationKey(int key, int modifiers, bool isAutoRepeat, bool acceptsRepeat) const {
    // The zentrik:: qualifier matters here and in the methods below: without it the name would
    // find the member itself, not the free function.
    return zentrik::isActivationKey(key, Qt::KeyboardModifiers::fromInt(modifiers), isAutoRepeat,
                                    acceptsRepeat);
}

int KitSupport::beatDotCount(int beatsPerBar) const {
    return zentrik::beatDotCount(beatsPerBar);
}

// The index in the table is the level's number, so the table must stay in the enum's order.
int KitSupport::accentLevelOf(const QString &name) const {
    const auto &names = EnumNames<AccentLevel>::names;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (QLatin1StringView(names[i].data(), static_cast<qsizetype>(names[i].size())) == name)
            return static_cast<int>(i);
    }
    return static_cast<int>(AccentLevel::normal);
}

// Gives one level per name in the same order; unknown names become normal rather than being
// dropped, so positions still match the beats.
QVariantList KitSupport::accentLevelsOf(const QStringList &names) const {
    QVariantList levels;
    for (const auto &name : names) levels.append(accentLevelOf(name));
    return levels;
}

QString KitSupport::accentLevelName(int level) const {
    // Checked before the cast, so a number from QML outside the enum never reaches the name
    // lookup.
    if (level < 0 || level >= static_cast<int>(enumCount<AccentLevel>())) return {};
    const auto name = enumName(static_cast<AccentLevel>(level));
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

QVariantList KitSupport::beatRowSizes(int beatsPerBar) const {
    QVariantList rows;
    for (int size : zentrik::beatRowSizes(beatsPerBar)) rows.append(size);
    return rows;
}

int KitSupport::columnsThatFit(double available, double naturalWidth, double spacing, int maximum) const {
    return zentrik::columnsThatFit(available, naturalWidth, spacing, maximum);
}

QString KitSupport::singleLine(const QString &text) const {
    return zentrik::singleLine(text);
}

double KitSupport::numberShownForText(const QString &text, double minimum, double maximum,
                                      double fallback) const {
    return zentrik::numberShownForText(text, minimum, maximum, fallback);
}

double KitSupport::contrastRatio(const QColor &first, const QColor &second) const {
    return zentrik::contrastRatio(first, second);
}

void KitSupport::reportUnhandledError(const QString &text) const {
    // The zone's handler takes an exception, so the text is wrapped in one without being thrown.
    zt::async::reportUnhandledError(std::make_exception_ptr(std::runtime_error(text.toStdString())));
}

}  // namespace zentrik
