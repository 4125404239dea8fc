/*
 * Both rules keep their pattern in a static, so it is built once and reused on later calls.
 */
#include "kit/text_rules.h"

#include <QRegularExpression>

#include <algorithm>

namespace zentrik {

QString singleLine(const QString &text) {
    // Consecutive breaks match together, so "a \r\n\r\n b" becomes "a b".
    static const QRegularExpression lineBreaks(QStringLiteral("[ \\t]*[\\r\\n\\x{2028}\\x{2029}]+[ \\t]*"));
    QString line = text;
    return line.replace(lineBreaks, QStringLiteral(" "));
}

double numberShownForText(const QString &text, double minimum, double maximum, double fallback) {
    static const QRegularExpression wholeNumber(QStringLiteral("^[+-]?[0-9]+$"));
    const QString trimmed = text.trimmed();
    if (!wholeNumber.match(trimmed).hasMatch()) return fallback;
    bool fits = false;
    // The pattern has let through only digits and a sign, so failure here means the value
    // overflowed.
    const double value = static_cast<double>(trimmed.toLongLong(&fits, 10));
    // Too many digits for a number: beyond either end of the range.
    if (!fits) return trimmed.startsWith(QLatin1Char('-')) ? minimum : maximum;
    // Needs minimum to be no greater than maximum.
    return std::clamp(value, minimum, maximum);
}

}  // namespace zentrik
