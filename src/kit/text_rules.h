#pragma once

#include <QString>

namespace zentrik {

// The text on one line: each line break, with the blanks around it, becomes
// one space (rows show titles and cue texts on a single line).
QString singleLine(const QString &text);

// The number a control beside a number field shows while the field's text is
// being typed: the whole number the text reads as (blanks around it and a sign
// allowed), clamped to minimum..maximum; `fallback` when the text is no whole
// number.
double numberShownForText(const QString &text, double minimum, double maximum, double fallback);

}  // namespace zentrik
