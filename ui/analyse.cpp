#include "analyse.h"

#include <QLabel>
#include <QLocale>
#include <QTimer>

#include "engine.h"
#include "panel.h"
#include "schrift.h"
#include "zugwerte.h"
#include "zugwertliste.h"

namespace zorvan {

namespace {
constexpr int Zeilenhoehe = 15;
constexpr int Beschriftungsbreite = 64;

const QLocale& Deutsch() {
    static const QLocale l(QLocale::German, QLocale::Germany);
    return l;
}

QString Seitenname(int seite) { return seite == Rot ? QStringLiteral("Rot") : QStringLiteral("Gelb"); }

QString MitVorzeichen(int wert) { return wert > 0 ? QStringLiteral("+%1").arg(wert) : QString::number(wert); }
}  // namespace

int ZuegeBisEntscheidung(int wert) {
    if (wert > -30001 && wert < 30001) return 0;
    const int ply = 32000 - (wert < 0 ? -wert : wert);
    return ply < 1 ? 0 : (ply + 1) / 2;
}

QString Ergebnistext(int wert) {
    const int n = ZuegeBisEntscheidung(wert);
    if (n == 0) return QStringLiteral("offen");
    return QStringLiteral("%1 in %2 %3")
        .arg(wert > 0 ? QStringLiteral("Gewinn") : QStringLiteral("Verlust"))
        .arg(n)
        .arg(n == 1 ? QStringLiteral("Zug") : QStringLiteral("Zügen"));
}

TFAnalyse::TFAnalyse(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      ticker_(new QTimer(this)) {
    setObjectName(QStringLiteral("FAnalyse"));
    setWindowTitle(QStringLiteral("Analyse"));
    setFont(Formschrift());
    setModal(false);

    const QStringList beschriftungen = {
        "Am Zug:", "Tiefe:", "Fenster:", "Wert:", "Ergebnis:", "Knoten:", "Knoten/s:", "Zeit:", "Variante:"};
    const int figurenOben = 10 + 52 + 8;
    const int zugwerteOben = figurenOben + (beschriftungen.size() + 1) * Zeilenhoehe + 8;
    const int panelHoehe = zugwerteOben + TZugwertliste::Hoehe + 8;
    setFixedSize(265, 10 + panelHoehe + 10);

    Panel1 = new TPanel(this, TPanel::Kante::Vertieft, TPanel::Kante::Erhaben);
    Panel1->setGeometry(10, 10, 245, panelHoehe);

    Label1 = new QLabel(Panel1);
    Label1->setGeometry(10, 10, 222, 52);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setText(
        QStringLiteral("So sieht der Computer die Stellung. Während er rechnet, laufen die "
                       "Werte mit; danach bleibt die Rechnung seines letzten Zuges stehen."));

    QLabel** werte[] = {&LAmZug, &LTiefe, &LFenster, &LWert, &LErgebnis, &LKnoten, &LTempo, &LZeit, &LVariante};
    for (int i = 0; i < beschriftungen.size(); ++i) {
        const int y = figurenOben + i * Zeilenhoehe;
        auto* b = new QLabel(beschriftungen[i], Panel1);
        b->setGeometry(10, y, Beschriftungsbreite, Zeilenhoehe);
        auto* w = new QLabel(Panel1);
        w->setGeometry(10 + Beschriftungsbreite, y, 222 - Beschriftungsbreite, Zeilenhoehe);
        w->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        *werte[i] = w;
    }
    // The line can take two rows on wide boards.
    LVariante->resize(LVariante->width(), 2 * Zeilenhoehe);
    LVariante->setWordWrap(true);

    Zugwerte = new TZugwertliste(Panel1);
    Zugwerte->setGeometry(10, zugwerteOben, 222, TZugwertliste::Hoehe);
    Rechner = new Zugwertrechner(this);
    connect(Rechner, &Zugwertrechner::Zugwert, Zugwerte, &TZugwertliste::Wert);
    connect(Rechner, &Zugwertrechner::Fertig, Zugwerte, &TZugwertliste::Fertig);

    ticker_->setInterval(250);
    connect(ticker_, &QTimer::timeout, this, &TFAnalyse::Uhr);

    for (QLabel* l : {LAmZug, LTiefe, LFenster, LWert, LErgebnis, LKnoten, LTempo, LZeit, LVariante})
        l->setText(QStringLiteral("–"));
}

void TFAnalyse::Zaehler(const Engine& e, double sekunden) {
    LKnoten->setText(Deutsch().toString(static_cast<qlonglong>(e.Knoten)));
    LTempo->setText(sekunden > 0 ? Deutsch().toString(qRound64(e.Knoten / sekunden)) : QStringLiteral("–"));
    LZeit->setText(Deutsch().toString(sekunden, 'f', 2) + QStringLiteral(" s"));
}

void TFAnalyse::Aktualisieren(const Engine& e) {
    engine_ = &e;
    // A computer move starts at ply 0 with no node searched yet; the move it
    // plays leaves the ply at 1. The engine stores the time only at the end.
    if (e.Rechnet && e.Halbzug == 0 && e.Iteration == 1 && e.Knoten == 0) {
        uhr_.start();
        laeuft_ = true;
        seite_ = e.AmZug;
    } else if (laeuft_ && (!e.Rechnet || e.Halbzug != 0)) {
        laeuft_ = false;
    }

    LAmZug->setText(Seitenname(e.AmZug) + (laeuft_ ? QStringLiteral(", rechnet") : QString()));
    // AnalyseTiefe skips the first iteration; Iteration does not.
    const int tiefe = e.Iteration;
    if (tiefe == 0)
        LTiefe->setText(QStringLiteral("–"));
    else if (laeuft_)
        LTiefe->setText(QStringLiteral("%1 von %2").arg(tiefe).arg(static_cast<int>(e.Stufe)));
    else
        LTiefe->setText(QString::number(tiefe));

    QString fenster = QStringLiteral("%1 … %2").arg(e.AnalyseAlpha).arg(e.AnalyseBeta);
    if (e.AnalyseMarke) fenster += QStringLiteral("  ") + QLatin1Char(e.AnalyseMarke);
    LFenster->setText(fenster);

    LWert->setText(MitVorzeichen(e.AnalyseWert) + QStringLiteral(" für ") + Seitenname(seite_));
    LErgebnis->setText(Ergebnistext(e.AnalyseWert));

    // The engine's own reading of the line: the best move so far, then the
    // moves it expects, cut where the game would end. The first iteration
    // has no line yet.
    QString linie;
    if (!(laeuft_ && e.Iteration == 1)) {
        std::array<std::uint8_t, Halbzuege> spalten{};
        const int n = e.HVarZeigen(spalten);
        for (int k = 0; k < n; ++k) {
            if (k > 0) linie += QLatin1Char(' ');
            linie += QString::number(spalten[k]);
        }
    }
    LVariante->setText(linie.isEmpty() ? QStringLiteral("–") : linie);

    if (laeuft_) {
        Zaehler(e, uhr_.elapsed() / 1000.0);
        if (!ticker_->isActive()) ticker_->start();
    } else {
        ticker_->stop();
        Zaehler(e, e.Rechenzeit * 86400.0);
    }
}

void TFAnalyse::ZugwerteFuer(const Zugwertauftrag* auftrag) {
    if (!auftrag || !isVisible()) {
        Rechner->Abbrechen();
        Zugwerte->Leeren();
        return;
    }
    if (Rechner->Aktiv() && Rechner->Auftrag() == *auftrag) return;
    Zugwerte->Beginnen(*auftrag);
    Rechner->Rechne(*auftrag);
}

void TFAnalyse::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    emit Gezeigt();
}

// Nothing is computed for a window nobody sees.
void TFAnalyse::hideEvent(QHideEvent* e) {
    QDialog::hideEvent(e);
    ZugwerteFuer(nullptr);
}

void TFAnalyse::Uhr() {
    if (!laeuft_ || !engine_ || !engine_->Rechnet) {
        ticker_->stop();
        return;
    }
    Zaehler(*engine_, uhr_.elapsed() / 1000.0);
}

}  // namespace zorvan
