/*
 * Produces display strings for the metronome screen and parses its field input without changing
 * any state. Subdivisions travel to QML as names, and a name's position in the list leads back to
 * its enum value. The preset name check runs the same rule as the controller, so the dialog and
 * the save agree.
 */
#include "features/metronome/metronome_screen_text.h"

#include "core/domain/enum_names.h"
#include "core/domain/subdivision.h"
#include "core/errors.h"
#include "features/metronome/metronome_settings_rules.h"

#include <QRegularExpression>
#include <QVariantMap>

#include <algorithm>

namespace zentrik {
namespace {

constexpr qint64 tapsToDetect = 4;

}  // namespace

QString MetronomeScreenText::tapHint(qint64 tapCount) {
    if (tapCount <= 0) return QStringLiteral("Tap 4x to detect tempo");
    if (tapCount < tapsToDetect) return QStringLiteral("%1 taps left").arg(tapsToDetect - tapCount);
    return QStringLiteral("Tempo detected");
}

QStringList MetronomeScreenText::subdivisionNames() {
    QStringList names;
    for (const auto name : EnumNames<Subdivision>::names)
        names.append(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    return names;
}

// The index serves as the enum value, so the name list must match values that count up from 0. An
// unknown name gives an empty label.
QString MetronomeScreenText::subdivisionLabel(const QString &name) {
    const auto names = subdivisionNames();
    const auto index = names.indexOf(name);
    if (index < 0) return {};
    return QString::fromStdString(displayLabel(static_cast<Subdivision>(index)));
}

QVariantList MetronomeScreenText::intervalPreview(const QmlMetronomeScreenState &state) const {
    QVariantList rows;
    const auto &settings = state.state().intervalSettings();
    if (!settings) return rows;
    for (const auto &item : _previewBuilder.build(state.bpm(), *settings))
        rows.append(QVariantMap{{"title", QString::fromStdString(item.title)},
                                {"detail", QString::fromStdString(item.detail)}});
    return rows;
}

int MetronomeScreenText::durationFieldValue(const QString &text) {
    // Allows a sign and ASCII digits only, so "1.5" and an empty field give 0.
    static const QRegularExpression wholeNumber(QStringLiteral("^[+-]?[0-9]+$"));
    const QString trimmed = text.trimmed();
    if (!wholeNumber.match(trimmed).hasMatch()) return 0;
    bool fits = false;
    const qlonglong value = trimmed.toLongLong(&fits, 10);
    // Too many digits for a number: beyond either end of the range.
    if (!fits) return trimmed.startsWith(QLatin1Char('-')) ? 0 : 59;
    // "75" becomes 59 and "-3" becomes 0.
    return static_cast<int>(std::clamp<qlonglong>(value, 0, 59));
}

QString MetronomeScreenText::twoDigits(qint64 value) {
    // Two is a minimum width: 5 gives "05", while 123 stays "123".
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString MetronomeScreenText::presetNameError(const QString &name) {
    try {
        // Called only for its exception; the trimmed name is dropped.
        metronome_rules::checkedPresetName(name.toStdString());
        return {};
    } catch (const InvalidArgumentError &error) {
        return QString::fromStdString(error.message());
    }
}

}  // namespace zentrik
