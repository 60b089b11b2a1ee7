/*
 * Both methods share one pattern, so out-of-range text that validate lets stand as unfinished is
 * text fixup can replace with the nearest bound.
 */
#include "steuerelemente.h"

#include <QRegularExpression>

#include <algorithm>

namespace zorvan {

namespace {
const QRegularExpression& Ganzzahlmuster() {
    // Digits are optional, so an empty box or a lone sign passes while typing; fixup leaves those
    // unchanged.
    static const QRegularExpression muster(QStringLiteral("^\\s*[+-]?\\d*\\s*$"));
    return muster;
}
}  // namespace

QValidator::State TSpinEdit::validate(QString& text, int& pos) const {
    const QValidator::State qt = QSpinBox::validate(text, pos);
    if (qt != QValidator::Invalid) return qt;
    return Ganzzahlmuster().match(text).hasMatch() ? QValidator::Intermediate : QValidator::Invalid;
}

void TSpinEdit::fixup(QString& text) const {
    const QString zahl = text.trimmed();
    if (!Ganzzahlmuster().match(zahl).hasMatch() || zahl.isEmpty() || zahl == "+" || zahl == "-") return;
    bool ok = false;
    // Only a sign and digits remain here, so ok is false only on overflow: twenty nines give
    // maximum().
    const qlonglong wert = zahl.toLongLong(&ok);
    // Too many digits for any integer: beyond the bound on its side.
    const qlonglong begrenzt =
        !ok ? (zahl.startsWith('-') ? minimum() : maximum()) : std::clamp<qlonglong>(wert, minimum(), maximum());
    text = textFromValue(static_cast<int>(begrenzt));
}

}  // namespace zorvan
