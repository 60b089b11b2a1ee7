/*
 * Builds and arranges a titled list of numbered entries. The constructor measures the row height
 * once and makes labels for the largest board; Anordnen then places, shows and empties those the
 * current board needs, and AlsBeste marks single entries afterwards. Anordnen wipes earlier marks,
 * so it has to run before them.
 */
#include "spaltenliste.h"

#include <QLabel>

#include <algorithm>

#include "schrift.h"
#include "textplatz.h"

namespace zorvan {

TSpaltenliste::TSpaltenliste(QWidget* parent, const QString& titel, int vorne) : QWidget(parent), vorne_(vorne) {
    Titel = new QLabel(titel, this);
    Titel->setFont(Formschrift(11, true));
    // The best entries are shown in bold.
    zeile_ = std::max(Zeilenbedarf(font(), Zeilenhoehe), Zeilenbedarf(Titel->font(), Zeilenhoehe));
    // A long title pushes the note to its right.
    const int titelbreite =
        std::max(Beschriftungsbreite, Textbedarf(Titel->font(), titel, Qt::AlignLeft | Qt::AlignVCenter).width() + 6);
    Titel->setGeometry(0, 0, titelbreite, zeile_);
    Stand = new QLabel(this);
    Stand->setGeometry(titelbreite, 0, Inhaltsbreite - titelbreite, zeile_);
    // Index 0 stays null, so columns count from 1 as on the board.
    for (int c = 1; c <= MaxSpalten; ++c) {
        Nummer[c] = new QLabel(this);
        Werte[c] = new QLabel(this);
    }
}

void TSpaltenliste::Anordnen(int spalten) {
    spalten_ = spalten;
    // Two columns of entries when one would not fit.
    const bool zwei = Schmal();
    const int breite = zwei ? Inhaltsbreite / 2 : Inhaltsbreite, beschriftung = zwei ? 22 : Beschriftungsbreite;
    Beste.fill(false);
    for (int c = 1; c <= MaxSpalten; ++c) {
        const bool da = c <= spalten;
        Nummer[c]->setVisible(da);
        Werte[c]->setVisible(da);
        // Takes back the bold type a previous AlsBeste left.
        Werte[c]->setFont(font());
        Werte[c]->setText(QString());
        if (!da) continue;
        // The division comes first and picks the block: with vorne_ 2, column 12 gives 11 / 9 = 1,
        // the right half, and row 2 + 2 = 4.
        const int x = (c - 1) / Eintraege * breite, y = Vorne(vorne_ + (c - 1) % Eintraege);
        Nummer[c]->setGeometry(x, y, beschriftung, zeile_);
        Nummer[c]->setText(zwei ? QStringLiteral("%1:").arg(c) : QStringLiteral("Spalte %1:").arg(c));
        Werte[c]->setGeometry(x + beschriftung, y, breite - beschriftung, zeile_);
    }
}

// Earlier marks stay, so several columns can be best; spalte indexes the arrays unchecked.
void TSpaltenliste::AlsBeste(int spalte, const QString& text) {
    QFont fett = font();
    fett.setBold(true);
    Beste[spalte] = true;
    Werte[spalte]->setFont(fett);
    Werte[spalte]->setText(text + QStringLiteral("  ◀"));
}

}  // namespace zorvan
