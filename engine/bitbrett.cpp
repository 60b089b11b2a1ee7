// BitBrett: the size tables, taking over a whole position, and the
// questions of the top-row rule.
#include "bewertung.h"
#include "bitworte.h"
#include "engine.h"

namespace zorvan {

// Every call empties the position, even when the size is unchanged and the tables stay. On an
// empty board the playable cells are exactly row 1, so the mask can be copied.
void BitBrett::Groesse(int spalten, int zeilen) {
    if (spalten != spalten_ || zeilen != zeilen_) Tabellen(spalten, zeilen);
    for (auto& s : steine_) s.fill(0);
    spielbar_ = unten_;
}

void BitBrett::Tabellen(int spalten, int zeilen) {
    spalten_ = spalten;
    zeilen_ = zeilen;
    stride_ = zeilen + 1;
    // Rounds up to whole words: 7 x 6 needs 7 * 7 = 49 bits, so (49 + 63) / 64 gives 1.
    worte_ = (spalten * stride_ + 63) / 64;

    const auto setze = [](Worte& w, int b) { w[b >> 6] |= Bit(b); };
    const auto oder = [](Worte& w, const Worte& v) {
        for (int i = 0; i < MaxWorte; ++i) w[i] |= v[i];
    };
    // The loops below only OR bits in, so anything left from a previous size would survive without
    // this clearing.
    for (Worte* w : {&maske_, &unten_, &oben_, &wert1_, &wert2_, &diag3_, &diag4_}) w->fill(0);
    for (auto* t : {&zeile_, &ueberZeile_})
        for (auto& w : *t) w.fill(0);
    for (auto* t : {&spaltenNach_, &spaltenVor_})
        for (auto& w : *t) w.fill(0);
    for (auto* t : {&anti_, &ueberAnti_, &diag_, &unterDiag_})
        for (auto& w : *t) w.fill(0);
    for (auto& w : gunst_) w.fill(0);
    spalteVon_.fill(0);
    zeileVon_.fill(0);

    for (int c = 1; c <= MaxSpalten + 1; ++c) basis_[c] = (c - 1) * stride_;
    spalte1_.fill(0);
    // Limited to one word because a larger board's basis_[c] can reach 64 or more, which is no
    // valid shift. On 7 x 6, column 2 gets 127 << 7, bits 7 to 13.
    if (worte_ == 1)
        for (int c = 1; c <= spalten; ++c) spalte1_[c] = ((std::uint64_t{1} << stride_) - 1) << basis_[c];

    for (int c = 1; c <= spalten; ++c) {
        // Column values as the new-game reset builds them.
        const int wert = SpaltenwertVon(c, spalten);
        for (int r = 1; r <= zeilen; ++r) {
            const int b = basis_[c] + r - 1;
            setze(maske_, b);
            if (r == 1) setze(unten_, b);
            if (r == zeilen) setze(oben_, b);
            // The two masks hold the value in binary: a column worth 3 sets its cells in both.
            if (wert & 1) setze(wert1_, b);
            if (wert & 2) setze(wert2_, b);
            if (AufDiag3(c, r, spalten, zeilen)) setze(diag3_, b);
            if (AufDiag4(c, r, spalten, zeilen)) setze(diag4_, b);
            setze(zeile_[r], b);
            setze(anti_[c + r], b);
            // The offset keeps the index from going negative where the row exceeds the column: (1,
            // 6) goes to 11.
            setze(diag_[c - r + 16], b);
            for (int i = 0; i < c; ++i) setze(spaltenNach_[i], b);
            for (int i = c + 1; i <= MaxSpalten + 1; ++i) setze(spaltenVor_[i], b);
            spalteVon_[b] = static_cast<std::uint8_t>(c);
            zeileVon_[b] = static_cast<std::uint8_t>(r);
        }
    }
    // Each mask extends its neighbour's, so the walk runs downwards from ueberZeile_[MaxZeilen],
    // which the clearing left empty.
    for (int j = MaxZeilen - 1; j >= 0; --j) {
        ueberZeile_[j] = ueberZeile_[j + 1];
        oder(ueberZeile_[j], zeile_[j + 1]);
    }
    for (int d = static_cast<int>(anti_.size()) - 2; d >= 0; --d) {
        ueberAnti_[d] = ueberAnti_[d + 1];
        oder(ueberAnti_[d], anti_[d + 1]);
    }
    // Runs upwards instead, since this mask collects the smaller indices; unterDiag_[0] stays
    // empty.
    for (int d = 1; d < static_cast<int>(diag_.size()); ++d) {
        unterDiag_[d] = unterDiag_[d - 1];
        oder(unterDiag_[d], diag_[d - 1]);
    }

    // The parity rule's favoured side and rows, without and with the
    // top-row rule.
    for (int o = 0; o < 2; ++o) {
        const Bevorzugung bevorzugung = ParitaetsBevorzugung(spalten, zeilen, o == 1);
        bevorzugt_[o] = bevorzugung.seite;
        for (int c = 1; c <= spalten; ++c)
            for (int r = 1; r <= zeilen; ++r)
                if ((r % 2 != 0) == bevorzugung.ungeradeZeilen) setze(gunst_[o], basis_[c] + r - 1);
    }
    Waehlen();
}

// Writes only to the caller's arrays, so Uebernehmen can fill the mirror and Zeigt a scratch copy
// by the same rules.
void BitBrett::Abbilden(const BrettTyp& brett, const Hoehen& hoehe, std::array<Worte, 3>& steine,
                        Worte& spielbar) const {
    for (auto& s : steine) s.fill(0);
    spielbar.fill(0);
    for (int c = 1; c <= spalten_; ++c) {
        for (int r = 1; r <= zeilen_; ++r) {
            const Zelle z = brett[c][r];
            if (z == Rot || z == Gelb) {
                const int b = basis_[c] + r - 1;
                steine[z][b >> 6] |= Bit(b);
            }
        }
        if (hoehe[c] < zeilen_) {
            // With two stones in column 3 of a 7 x 6 board this is 14 + 2 = 16, the cell in row 3.
            // A full column is skipped, as its bit would be the sentinel.
            const int b = basis_[c] + hoehe[c];
            spielbar[b >> 6] |= Bit(b);
        }
    }
}

void BitBrett::Uebernehmen(const BrettTyp& brett, const Hoehen& hoehe) { Abbilden(brett, hoehe, steine_, spielbar_); }

bool BitBrett::Zeigt(const BrettTyp& brett, const Hoehen& hoehe) const {
    std::array<Worte, 3> steine;
    Worte spielbar;
    Abbilden(brett, hoehe, steine, spielbar);
    return steine[Rot] == steine_[Rot] && steine[Gelb] == steine_[Gelb] && spielbar == spielbar_;
}

bool BitBrett::HatReihe(Zelle farbe) const {
    // For tests and set-up only: the search has its own per width.
    const Bits<MaxWorte> s = Laden<MaxWorte>(steine_[farbe]);
    // Pairs of neighbours are found first, then two pairs 2 * k apart. Row 1, columns 1 to 4 is
    // bits 0, 7, 14, 21: pairs start at 0, 7 and 14, and 0 with 14 makes four.
    for (int k : {1, stride_, stride_ + 1, stride_ - 1}) {
        const Bits<MaxWorte> paare = s & Runter(s, k);
        if (Irgend(paare & Runter(paare, 2 * k))) return true;
    }
    return false;
}

// The size has to be set first, because Uebernehmen places cells by the size tables.
void Engine::Abgleichen() {
    bits_.Groesse(Spalten, Zeilen);
    bits_.Uebernehmen(Brett, Hoehe);
}

// The comparison covers the mirror's own size, so after a change of Spalten or Zeilen Abgleichen
// has to run before it.
bool Engine::SpiegelStimmt() const { return bits_.Zeigt(Brett, Hoehe); }

}  // namespace zorvan
