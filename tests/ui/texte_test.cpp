// Every text of every window shown whole, in the sans-serif faces Debian
// desktops ship: a label too low for its font shows only the upper half of
// its last line. The table runs at the scale of QT_SCALE_FACTOR; ctest runs
// it at 1 and again at 1.25, 1.5 and 2.
#include <gtest/gtest.h>

#include "drucken.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QStyleOptionButton>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <vector>

#include "bitbtn.h"
#include "hauptfenster.h"
#include "info.h"
#include "loesungen.h"
#include "loesungsliste.h"
#include "panel.h"
#include "schrift.h"
#include "schriftwahl.h"
#include "steuerelemente.h"
#include "textplatz.h"
#include "zugwerte.h"
#include "zugwertliste.h"

namespace zorvan::test {
namespace {

// A text and the room it has, in its window's coordinates.
struct Text {
    QString wo;  // the widget, for the failure message
    QRect text, raum;
    const QWidget* widget;
};

QString Name(const QWidget* w, const QString& text) {
    return QStringLiteral("%1 %2 \"%3\"").arg(w->metaObject()->className(), w->objectName(), text);
}

// The text of every visible widget of `fenster`, where the widget's own
// painting puts it: labels, check boxes, buttons, group box titles and the
// widest value of a spin box.
std::vector<Text> Texte(QWidget* fenster) {
    std::vector<Text> texte;
    for (QWidget* w : fenster->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(fenster)) continue;
        const QFontMetrics m = w->fontMetrics();
        QRect raum;
        int flags = 0;
        QString text;
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (l->text().isEmpty()) continue;
            text = l->text();
            raum = l->contentsRect();
            flags = int(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0);
        } else if (auto* b = qobject_cast<TBitBtn*>(w)) {
            text = b->text();
            raum = b->Textraum();
            flags = Qt::AlignCenter | Qt::TextShowMnemonic;
        } else if (auto* k = qobject_cast<QCheckBox*>(w)) {
            QStyleOptionButton opt;
            opt.initFrom(k);
            opt.text = text = k->text();
            raum = k->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, k);
            flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic;
        } else if (auto* p = qobject_cast<QPushButton*>(w)) {
            QStyleOptionButton opt;
            opt.initFrom(p);
            opt.text = text = p->text();
            raum = p->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, p);
            flags = Qt::AlignCenter | Qt::TextShowMnemonic;
        } else if (auto* g = qobject_cast<TGroupBox*>(w)) {
            text = g->title();
            raum = g->Titelraum();
            flags = Qt::AlignCenter | Qt::TextShowMnemonic;
        } else if (auto* s = qobject_cast<QSpinBox*>(w)) {
            // The frameless line edit inside the box, less its margin at
            // the sides.
            QLineEdit* e = s->findChild<QLineEdit*>();
            text = QString::number(s->maximum());
            raum = QRect(e->mapTo(s, QPoint()), e->size()).adjusted(2, 0, -2, 0);
            flags = int(e->alignment());
        } else {
            continue;
        }
        const QPoint nach = w->mapTo(fenster, QPoint());
        // A word wider than a wrapped label's line breaks out of the room
        // sideways; it is measured like a line of its own.
        texte.push_back({Name(w, text), m.boundingRect(raum, flags, text).translated(nach), raum.translated(nach), w});
    }
    return texte;
}

QString Masse(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Each text inside its room, and inside its widget and every widget above
// it up to the window, which cut off what lies outside them; no two texts
// of a window over each other. One line per fault.
void Pruefen(QWidget* fenster, const QString& wo) {
    const std::vector<Text> texte = Texte(fenster);
    const QString fenstername = QStringLiteral("%1 (%2): ").arg(fenster->windowTitle(), wo);
    for (std::size_t i = 0; i < texte.size(); ++i) {
        const Text& t = texte[i];
        const QString fehler = fenstername + t.wo + QStringLiteral(": text ") + Masse(t.text);
        if (!t.raum.contains(t.text)) {
            ADD_FAILURE() << (fehler + QStringLiteral(" outside its room ") + Masse(t.raum)).toStdString();
            continue;
        }
        for (const QWidget* w = t.widget;; w = w->parentWidget()) {
            const QRect sichtbar(w->mapTo(fenster, QPoint()), w->size());
            if (!sichtbar.contains(t.text)) {
                ADD_FAILURE() << (fehler + QStringLiteral(" cut off by ") + Name(w, {}) + QLatin1Char(' ') +
                                  Masse(sichtbar))
                                     .toStdString();
                break;
            }
            if (w == fenster) break;
        }
        for (std::size_t j = i + 1; j < texte.size(); ++j)
            if (t.text.intersects(texte[j].text))
                ADD_FAILURE() << (fehler + QStringLiteral(" over ") + texte[j].wo + QLatin1Char(' ') +
                                  Masse(texte[j].text))
                                     .toStdString();
    }
    // Nor a grown widget over its neighbour.
    QList<QWidget*> flaechen = fenster->findChildren<QWidget*>();
    flaechen << fenster;
    for (QWidget* eltern : flaechen) {
        QList<QWidget*> kinder;
        for (QWidget* k : eltern->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (k->isVisibleTo(fenster) && !k->isWindow()) kinder << k;
        for (qsizetype i = 0; i < kinder.size(); ++i)
            for (qsizetype j = i + 1; j < kinder.size(); ++j)
                if (kinder[i]->geometry().intersects(kinder[j]->geometry()))
                    ADD_FAILURE() << (fenstername + Name(kinder[i], {}) + Masse(kinder[i]->geometry()) +
                                      QStringLiteral(" over ") + Name(kinder[j], {}) + Masse(kinder[j]->geometry()))
                                         .toStdString();
    }
}

// The longest figures the analysis window shows: during a search and after
// it, with a decided score, big node counts and a principal variation of
// 12 moves on the widest board of the menu.
std::vector<std::pair<const char*, std::vector<Analysestand>>> Analysen() {
    Analysestand s;
    s.AmZug = Gelb;
    s.Stufe = 12;
    s.Tiefe = 12;
    s.Alpha = -Unendlich;
    s.Beta = Unendlich;
    s.Marke = '?';
    s.Wert = -Gewinnwert(23);
    s.Knoten = INT32_MAX;
    s.PartieLaenge = 40;
    const char* zuege = "978978978978";
    for (s.HVarLaenge = 0; zuege[s.HVarLaenge]; ++s.HVarLaenge)
        s.Hauptvariante[s.HVarLaenge] = static_cast<std::uint8_t>(zuege[s.HVarLaenge] - '0');
    Analysestand beginn = s, laeuft = s, schnell = s, lang = s;
    beginn.Phase = Suchphase::Beginn;
    laeuft.Phase = Suchphase::Laeuft;
    schnell.Phase = lang.Phase = Suchphase::Ende;
    schnell.Rechenzeit = 0.01 / 86400;  // the most nodes per second
    lang.Rechenzeit = 99999.99 / 86400;
    lang.Wert = Gewinnwert(23);
    return {{"searching", {beginn, laeuft}}, {"after a quick search", {schnell}}, {"after a long search", {lang}}};
}

// Every window and dialog, in every face: the main window, the options
// dialog, the About box, the analysis window with its longest figures,
// move values and results of perfect play, and the confirmation box.
TEST(TextFits, EveryWindowInEveryFont) {
    const QString familien[] = {QStringLiteral("Noto Sans"), QStringLiteral("DejaVu Sans"), QStringLiteral("Cantarell"),
                                QString()};
    for (const QString& familie : familien) {
        const QString schriftname = familie.isEmpty() ? QStringLiteral("this machine's fonts") : familie;
        auto wo = [&](const char* stand) { return schriftname + QLatin1String(stand); };
        Schriftwahl schrift(familie);
        if (!familie.isEmpty()) {
            ASSERT_EQ(QFontInfo(Formschrift()).family(), familie) << "scripts/install-deps.sh installs it";
            ASSERT_EQ(QFontInfo(Formschrift(11, false, Schriftart::Schmal)).family(), familie);
        }
        Hauptfenster h;
        // The main window's own controls show pictures, no captions; its
        // menu bar is Qt's and sizes itself.
        Pruefen(&h.fenster, wo(""));

        // Grown or not, the dialogs keep a fixed size.
        for (QDialog* d : std::initializer_list<QDialog*>{&h.optionen, &h.alle.AboutBox, &h.analyse}) {
            EXPECT_EQ(d->minimumSize(), d->maximumSize()) << d->windowTitle().toStdString();
            EXPECT_EQ(d->size(), d->minimumSize()) << d->windowTitle().toStdString();
        }
        h.optionen.show();
        Pruefen(&h.optionen, wo(""));
        h.optionen.hide();

        h.alle.AboutBox.show();
        Pruefen(&h.alle.AboutBox, wo(""));
        h.alle.AboutBox.hide();

        TFAnalyse& a = h.analyse;
        a.show();
        a.ZugwerteFuer(nullptr);  // no worker: the test writes the values
        for (const auto& [name, staende] : Analysen()) {
            for (const Analysestand& s : staende) a.Aktualisieren(s);
            Pruefen(&a, wo(", ") + QLatin1String(name));
        }
        Zugwertauftrag auftrag;
        auftrag.Spalten = 9;
        auftrag.Zeilen = 8;
        auftrag.AmZug = Gelb;
        a.Zugwerte->Beginnen(auftrag);
        Pruefen(&a, wo(", move values begun"));
        for (int c = 1; c <= 8; ++c) a.Zugwerte->Wert(c, -Gewinnwert(23));
        a.Zugwerte->Wert(9, -Gewinnwert(21));
        Pruefen(&a, wo(", move values coming"));
        a.Zugwerte->Fertig();  // all but the last marked best, in bold
        Pruefen(&a, wo(", move values done"));

        // The longest results of perfect play on 9 x 8: 72 half-moves to
        // the end, and ten hours on one column.
        TLoesungsliste& l = *a.Loesung;
        Loesungsauftrag position;
        position.Spalten = 9;
        position.Zeilen = 8;
        position.AmZug = Gelb;
        position.Brett = LeeresBrett;
        l.Beginnen(position);
        Pruefen(&a, wo(", perfect play begun"));
        for (int c = 1; c <= 9; ++c) l.Ergebnis(c, c == 9 ? 1 : -1, -1);
        l.Werte[1]->setText(MitZeit(l.Werte[1]->text(), 36000000));
        Pruefen(&a, wo(", perfect play weak"));
        for (int c = 1; c <= 8; ++c) l.Ergebnis(c, -1, 72);
        l.Ergebnis(9, 1, 71);  // marked best, in bold
        l.Fertig();
        EXPECT_TRUE(l.Beste[9]);
        Pruefen(&a, wo(", perfect play done"));

        // More than nine columns stand in two columns of half the width,
        // in the short words: 16 x 7, the widest board the solver takes.
        auftrag.Spalten = 16;
        auftrag.Zeilen = 7;
        a.Zugwerte->Beginnen(auftrag);
        for (int c = 1; c <= 15; ++c) a.Zugwerte->Wert(c, -Gewinnwert(55));
        a.Zugwerte->Wert(16, -Gewinnwert(53));
        a.Zugwerte->Fertig();
        Pruefen(&a, wo(", move values of 16 columns"));
        position.Spalten = 16;
        position.Zeilen = 7;
        l.Beginnen(position);
        for (int c = 1; c <= 16; ++c) l.Ergebnis(c, c == 16 ? 1 : -1, -1);
        l.Werte[1]->setText(MitZeit(l.Werte[1]->text(), 36000000, true));
        Pruefen(&a, wo(", perfect play weak, 16 columns"));
        for (int c = 1; c <= 15; ++c) l.Ergebnis(c, -1, 112);
        l.Ergebnis(16, 1, 111);
        l.Fertig();
        EXPECT_TRUE(l.Beste[16]);
        Pruefen(&a, wo(", perfect play done, 16 columns"));
        l.ZuGross();
        Pruefen(&a, wo(", perfect play too large"));
        a.hide();

        // Qt's message boxes size themselves to their text: the questions
        // and the error.
        struct Box {
            const char* text;
            std::function<void()> oeffnen;
        };
        const QString fehler = QStringLiteral("Kann nicht nach /home/spieler/.config/zorvan/kolm32.Ini schreiben.");
        const Box boxen[] = {
            {"Du gibst auf?", [&] { Bestaetigen(&h.fenster, QStringLiteral("Du gibst auf?")); }},
            {"Spiel beenden?", [&] { Bestaetigen(&h.fenster, QStringLiteral("Spiel beenden?")); }},
            {"error", [&] { FehlerMelden(&h.fenster, fehler); }},
        };
        BestaetigenAttrappe = nullptr;
        FehlerAttrappe = nullptr;
        for (const Box& b : boxen) {
            bool gesehen = false;
            QTimer::singleShot(0, [&] {
                QWidget* box = QApplication::activeModalWidget();
                ASSERT_NE(box, nullptr);
                gesehen = true;
                EXPECT_GE(Texte(box).size(), 2u) << "its text and button measured";
                Pruefen(box, wo(", ") + QString::fromUtf8(b.text));
                box->close();
            });
            b.oeffnen();
            EXPECT_TRUE(gesehen) << b.text;
        }
    }
}

// A panel laid out for a font of 13-pixel lines, filled in one of 15 or
// more: the labels grow, what follows keeps its gap to them up to 10
// pixels, a wider gap takes up the growth, and the panel keeps its margin.
TEST(TextFits, GrownLabelsMoveWhatFollowsDown) {
    Schriftwahl schrift(QStringLiteral("Noto Sans"));
    TPanel panel;
    panel.setFont(Formschrift());
    panel.resize(200, 78);
    auto label = [&](int x, int y, int b, int h, const char* text) {
        auto* l = new QLabel(QString::fromUtf8(text), &panel);
        l->setGeometry(x, y, b, h);
        return l;
    };
    QLabel* erste = label(10, 10, 100, 13, "Erste Zeile");
    QLabel* daneben = label(120, 10, 20, 13, "Daneben");
    QLabel* zweite = label(10, 25, 100, 13, "Zweite Zeile");
    QLabel* umbrochen = label(170, 40, 28, 30, "kurz");
    umbrochen->setWordWrap(true);
    QLabel* letzte = label(10, 60, 100, 13, "Letzte");
    const int zeile = Zeilenbedarf(panel.font(), 13);
    ASSERT_GT(zeile, 13);

    const QSize groesse = Nachwachsen(&panel);
    EXPECT_EQ(erste->geometry(), QRect(10, 10, 100, zeile));
    EXPECT_EQ(daneben->pos(), QPoint(120, 10)) << "beside the first, not below it";
    EXPECT_GE(daneben->width(), daneben->fontMetrics().horizontalAdvance(daneben->text()));
    EXPECT_EQ(zweite->geometry(), QRect(10, 10 + zeile + 2, 100, zeile)) << "its gap of 2 kept";
    EXPECT_EQ(umbrochen->geometry(), QRect(170, 40, 28, 30)) << "its text fits";
    EXPECT_EQ(letzte->geometry(), QRect(10, 60, 100, zeile)) << "its gap of 22 takes up the growth";
    EXPECT_EQ(groesse, QSize(200, 60 + zeile + 5)) << "the bottom margin of 5 kept";
}

}  // namespace
}  // namespace zorvan::test
