#include "analyse.h"

#include <QLabel>
#include <QLocale>
#include <QTimer>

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

QString Ergebnistext(int wert) {
    const int n = ZuegeBisEntscheidung(wert);
    if (n == 0) return QStringLiteral("offen");
    return QStringLiteral("%1 in %2 %3")
        .arg(IstGewinn(wert) ? QStringLiteral("Gewinn") : QStringLiteral("Verlust"))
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

void TFAnalyse::Zaehler(std::int32_t knoten, double sekunden) {
    LKnoten->setText(Deutsch().toString(static_cast<qlonglong>(knoten)));
    LTempo->setText(sekunden > 0 ? Deutsch().toString(qRound64(knoten / sekunden)) : QStringLiteral("–"));
    LZeit->setText(Deutsch().toString(sekunden, 'f', 2) + QStringLiteral(" s"));
}

void TFAnalyse::Aktualisieren(const Analysestand& s) {
    knoten_ = s.Knoten;
    // The engine stores the time only at the end of the move.
    if (s.Phase == Suchphase::Beginn) {
        uhr_.start();
        laeuft_ = true;
        seite_ = s.AmZug;
    } else if (laeuft_ && s.Phase != Suchphase::Laeuft) {
        laeuft_ = false;
    }

    LAmZug->setText(Seitenname(s.AmZug) + (laeuft_ ? QStringLiteral(", rechnet") : QString()));
    const int tiefe = s.Tiefe;
    if (tiefe == 0)
        LTiefe->setText(QStringLiteral("–"));
    else if (laeuft_)
        LTiefe->setText(QStringLiteral("%1 von %2").arg(tiefe).arg(static_cast<int>(s.Stufe)));
    else
        LTiefe->setText(QString::number(tiefe));

    QString fenster = QStringLiteral("%1 … %2").arg(s.Alpha).arg(s.Beta);
    if (s.Marke) fenster += QStringLiteral("  ") + QLatin1Char(s.Marke);
    LFenster->setText(fenster);

    LWert->setText(MitVorzeichen(s.Wert) + QStringLiteral(" für ") + Seitenname(seite_));
    LErgebnis->setText(Ergebnistext(s.Wert));

    // The engine's principal variation: the best move so far, then the
    // moves it expects, cut where the game would end. The first iteration
    // has none yet.
    QString variante;
    if (!(laeuft_ && s.Tiefe == 1)) {
        for (int k = 0; k < s.HVarLaenge; ++k) {
            if (k > 0) variante += QLatin1Char(' ');
            variante += QString::number(s.Hauptvariante[k]);
        }
    }
    LVariante->setText(variante.isEmpty() ? QStringLiteral("–") : variante);

    if (laeuft_) {
        Zaehler(s.Knoten, uhr_.elapsed() / 1000.0);
        if (!ticker_->isActive()) ticker_->start();
    } else {
        ticker_->stop();
        Zaehler(s.Knoten, s.Rechenzeit * 86400.0);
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
    if (!laeuft_) {
        ticker_->stop();
        return;
    }
    Zaehler(Knotenstand ? Knotenstand() : knoten_, uhr_.elapsed() / 1000.0);
}

}  // namespace zorvan
