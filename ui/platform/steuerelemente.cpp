/*
 * Loosens how Qt's controls take typed numbers and draw captions. While typing, validate lets
 * out-of-range whole numbers stand, and fixup later turns them into a value within the bounds;
 * both use one pattern, so they agree on what a number is.
 */
#include "steuerelemente.h"

#include <QPainter>
#include <QRegularExpression>
#include <QStyle>

#include <algorithm>

#include "textplatz.h"

namespace zorvan {

namespace {
const QRegularExpression& Ganzzahlmuster() {
    static const QRegularExpression muster(QStringLiteral("^\\s*[+-]?\\d*\\s*$"));
    return muster;
}
}  // namespace

QValidator::State TSpinEdit::validate(QString& text, int& pos) const {
    const QValidator::State qt = QSpinBox::validate(text, pos);
    if (qt != QValidator::Invalid) return qt;
    // The pattern also accepts an empty text or a lone sign, so a number can be deleted and
    // retyped.
    return Ganzzahlmuster().match(text).hasMatch() ? QValidator::Intermediate : QValidator::Invalid;
}

void TSpinEdit::fixup(QString& text) const {
    const QString zahl = text.trimmed();
    // Without digits the conversion below would fail and count as too large, making a lone "+" the
    // maximum.
    if (!Ganzzahlmuster().match(zahl).hasMatch() || zahl.isEmpty() || zahl == "+" || zahl == "-") return;
    bool ok = false;
    const qlonglong wert = zahl.toLongLong(&ok);
    // Too many digits for any integer: beyond the bound on its side.
    const qlonglong begrenzt =
        !ok ? (zahl.startsWith('-') ? minimum() : maximum()) : std::clamp<qlonglong>(wert, minimum(), maximum());
    text = textFromValue(static_cast<int>(begrenzt));
}

QRect TGroupBox::Titelraum() const {
    return QRect(QPoint(9, 0), Textbedarf(font(), title(), Qt::AlignCenter | Qt::TextShowMnemonic));
}

void TGroupBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect titel = Titelraum();
    const int oben = titel.center().y();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(palette().color(QPalette::Mid));
    // The half pixels centre the one-pixel line on whole pixels: a caption 16 high has its middle
    // at 7, so the line runs at 7.5.
    p.drawRoundedRect(QRectF(0.5, oben + 0.5, width() - 1, height() - oben - 1), 2, 2);
    // The line stops 2 pixels either side of the caption.
    p.fillRect(titel.adjusted(-2, 0, 2, 0), palette().color(backgroundRole()));
    style()->drawItemText(&p, titel, Qt::AlignCenter | Qt::TextShowMnemonic, palette(), isEnabled(), title(),
                          QPalette::WindowText);
}

}  // namespace zorvan
