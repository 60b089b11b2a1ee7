#include "analyse.h"

#include <QApplication>
#include <QDockWidget>
#include <QGuiApplication>
#include <QHideEvent>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "analysemasse.h"
#include "eroeffnungsbuch.h"
#include "loesungen.h"
#include "loesungsliste.h"
#include "panel.h"
#include "schrift.h"
#include "textplatz.h"
#include "zugwerte.h"
#include "zugwertliste.h"

namespace zorvan {

namespace {
const QLocale& Deutsch() {
    static const QLocale l(QLocale::German, QLocale::Germany);
    return l;
}
}  // namespace

QString Ergebnistext(int wert, bool kurz) {
    const int n = ZuegeBisEntscheidung(wert);
    if (n == 0) return QStringLiteral("offen");
    if (kurz) return QStringLiteral("%1 %2").arg(IstGewinn(wert) ? QStringLiteral("Gewinn") : QStringLiteral("Verlust")).arg(n);
    return QStringLiteral("%1 in %2 %3")
        .arg(IstGewinn(wert) ? QStringLiteral("Gewinn") : QStringLiteral("Verlust"))
        .arg(n)
        .arg(n == 1 ? QStringLiteral("Zug") : QStringLiteral("Zügen"));
}

// Example: a main frame at x 100, 300 wide, has right() 399, so a 275 wide window goes to x 404.
// On a screen only 600 wide that is pushed back to 325 and covers 75 columns; the place below then
// wins if the screen is tall enough to leave it free.
QPoint PlatzNeben(const QRect& haupt, const QSize& fenster, const QRect& schirm) {
    constexpr int Abstand = 4;
    const int b = fenster.width(), h = fenster.height();
    auto aufSchirm = [&](int x, int y) {
        // QRect::right() is the last column inside, hence the + 1. The lower bound is applied
        // last: a window larger than the screen keeps its left and top edges visible.
        x = qMax(qMin(x, schirm.right() + 1 - b), schirm.left());
        y = qMax(qMin(y, schirm.bottom() + 1 - h), schirm.top());
        return QPoint(x, y);
    };
    // In order of preference; the first that covers least wins.
    const QPoint kandidaten[] = {
        aufSchirm(haupt.right() + 1 + Abstand, haupt.top()),
        aufSchirm(haupt.left() - Abstand - b, haupt.top()),
        aufSchirm(haupt.left(), haupt.bottom() + 1 + Abstand),
        aufSchirm(haupt.left(), haupt.top() - Abstand - h),
    };
    QPoint bester = kandidaten[0];
    long long wenigste = -1;
    for (const QPoint& p : kandidaten) {
        const QRect ueber = QRect(p, fenster).intersected(haupt);
        // The product is formed in long long, since two int sides could overflow.
        const long long flaeche = ueber.isEmpty() ? 0 : 1LL * ueber.width() * ueber.height();
        // Strictly less, so a tie keeps the earlier, preferred place; -1 stands for nothing
        // measured yet.
        if (wenigste < 0 || flaeche < wenigste) {
            wenigste = flaeche;
            bester = p;
        }
    }
    return bester;
}

TFAnalyse::TFAnalyse(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      ticker_(new QTimer(this)) {
    setObjectName(QStringLiteral("FAnalyse"));
    setWindowTitle(QStringLiteral("Analyse"));
    setFont(Formschrift());
    setModal(false);
    // Shown beside the game, it leaves the keyboard with the main window:
    // the digit keys and the menus' keys go on playing. A window that takes
    // no keyboard at all, rather than one merely shown without it: KWin
    // flags a window shown without the keyboard it accepts as demanding
    // attention, and keeps the flag.
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);

    const QStringList beschriftungen = {
        "Am Zug:", "Tiefe:", "Fenster:", "Wert:", "Ergebnis:", "Knoten:", "Knoten/s:", "Zeit:", "Variante:"};
    Panel1 = new TPanel(this, TPanel::Kante::Vertieft, TPanel::Kante::Erhaben);

    Label1 = new QLabel(Panel1);
    Label1->setGeometry(10, 10, Inhaltsbreite, 52);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setText(
        QStringLiteral("So sieht der Computer die Stellung. Während er rechnet, laufen die "
                       "Werte mit; danach bleibt die Rechnung seines letzten Zuges stehen."));
    // Laid out for "MS Sans Serif": the desktop's sans can need taller
    // lines, and the note more of them.
    Einpassen(Label1);
    const int zeile = Zeilenbedarf(font(), Zeilenhoehe);
    const int figurenOben = 10 + Label1->height() + 8;

    QLabel** werte[] = {&LAmZug, &LTiefe, &LFenster, &LWert, &LErgebnis, &LKnoten, &LTempo, &LZeit, &LVariante};
    for (int i = 0; i < beschriftungen.size(); ++i) {
        const int y = figurenOben + i * zeile;
        auto* b = new QLabel(beschriftungen[i], Panel1);
        b->setGeometry(10, y, Beschriftungsbreite, zeile);
        auto* w = new QLabel(Panel1);
        w->setGeometry(10 + Beschriftungsbreite, y, Inhaltsbreite - Beschriftungsbreite, zeile);
        w->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        *werte[i] = w;
    }
    // The principal variation can take two rows on wide boards.
    LVariante->resize(LVariante->width(), 2 * zeile);
    LVariante->setWordWrap(true);

    const int zugwerteOben = figurenOben + (beschriftungen.size() + 1) * zeile + 8;
    Zugwerte = new TZugwertliste(Panel1);
    Zugwerte->setGeometry(10, zugwerteOben, Inhaltsbreite, Zugwerte->Hoehe());
    const int loesungOben = zugwerteOben + Zugwerte->Hoehe() + 8;
    Loesung = new TLoesungsliste(Panel1);
    Loesung->setGeometry(10, loesungOben, Inhaltsbreite, Loesung->Hoehe());
    const int panelHoehe = loesungOben + Loesung->Hoehe() + 8;
    Panel1->setGeometry(10, 10, 245, panelHoehe);
    setFixedSize(265, 10 + panelHoehe + 10);

    Rechner = new Zugwertrechner(this);
    connect(Rechner, &Zugwertrechner::Zugwert, Zugwerte, &TZugwertliste::Wert);
    connect(Rechner, &Zugwertrechner::Fertig, Zugwerte, &TZugwertliste::Fertig);
    Loeser = new Loesungsrechner(this, Loesungsrechner::Tabellengroesse, Eroeffnungsbuch());
    connect(Loeser, &Loesungsrechner::Begonnen, Loesung, &TLoesungsliste::Begonnen);
    connect(Loeser, &Loesungsrechner::Ergebnis, Loesung, &TLoesungsliste::Ergebnis);
    connect(Loeser, &Loesungsrechner::Fertig, Loesung, &TLoesungsliste::Fertig);

    ticker_->setInterval(250);
    connect(ticker_, &QTimer::timeout, this, &TFAnalyse::Uhr);

    for (QLabel* l : {LAmZug, LTiefe, LFenster, LWert, LErgebnis, LKnoten, LTempo, LZeit, LVariante})
        l->setText(QStringLiteral("–"));

    // Sees every modal box open and close.
    qApp->installEventFilter(this);
}

bool FensterFreiPlatzierbar() { return !QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

void TFAnalyse::Andocken(QMainWindow* haupt) {
    dock_ = new QDockWidget(windowTitle(), haupt);
    dock_->setObjectName(QStringLiteral("AnalyseDock"));
    // Floating, it would be a window of its own again.
    dock_->setFeatures(QDockWidget::DockWidgetClosable);
    dock_->setAllowedAreas(Qt::RightDockWidgetArea);
    dock_->setFocusPolicy(Qt::NoFocus);
    dock_->setWidget(this);  // a widget now, no longer a window
    haupt->addDockWidget(Qt::RightDockWidgetArea, dock_);
    dock_->hide();
    // Closed, it gives back the width it took, unless the player has
    // resized the window meanwhile.
    connect(dock_, &QDockWidget::visibilityChanged, this, [this, haupt](bool sichtbar) {
        if (sichtbar || angebaut_ == 0 || dock_->isVisible()) return;
        if (!(haupt->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
            haupt->resize(haupt->width() - angebaut_, haupt->height());
        angebaut_ = 0;
    });
}

void TFAnalyse::Zeigen(const QWidget* haupt) {
    if (dock_) {
        if (dock_->isHidden()) {
            // The board keeps its size: the window grows by the dock where
            // there is room. A window the compositor sizes (maximised, full
            // screen, or tiled over the whole screen, as sway tiles it)
            // gives the dock a part of the board's room instead: grown
            // there, it would be cut off at the compositor's size.
            QWidget* fenster = dock_->parentWidget();
            const QSize vorher = fenster->size();
            dock_->show();
            const int breite = dock_->sizeHint().width();
            const QScreen* s = fenster->screen();
            const bool platz = s && fenster->frameGeometry().width() + breite <= s->availableGeometry().width();
            if (platz && !(fenster->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
                angebaut_ = breite;
                fenster->resize(vorher.width() + breite, qMax(vorher.height(), fenster->minimumSizeHint().height()));
            }
        }
        show();
        return;
    }
    if (!verschoben_ && haupt && !isVisible()) {
        // Before its first show the window has no frame yet: it will get
        // one like the main window's.
        QSize rahmen = frameGeometry().size();
        if (rahmen == size()) rahmen += haupt->frameGeometry().size() - haupt->size();
        const QScreen* s = haupt->screen() ? haupt->screen() : QGuiApplication::primaryScreen();
        if (s) {
            platz_ = PlatzNeben(haupt->frameGeometry(), rahmen, s->availableGeometry());
            move(platz_);
        }
    }
    // A window minimised by the player comes back as well.
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
}

void TFAnalyse::hideEvent(QHideEvent* ereignis) {
    QDialog::hideEvent(ereignis);
    // Spontaneous hides come from the window system, such as minimising, and don't count. After
    // any other hide away from platz_, Zeigen no longer places the window itself.
    if (!ereignis->spontaneous() && pos() != platz_) verschoben_ = true;
    ZugwerteFuer(nullptr);
}

void TFAnalyse::Obenhalten(bool an) {
    // Recorded even when there is no native window yet, as eventFilter and ObenAuf go by this
    // flag.
    gesenkt_ = !an;
    // On the native window only: the widget's own flags would hide and
    // re-create it.
    if (QWindow* w = windowHandle()) w->setFlag(Qt::WindowStaysOnTopHint, an);
}

bool TFAnalyse::eventFilter(QObject* objekt, QEvent* ereignis) {
    const auto art = ereignis->type();
    if ((art == QEvent::Show || art == QEvent::Hide) && objekt != this && objekt->isWidgetType()) {
        auto* w = static_cast<QWidget*>(objekt);
        if (w->isWindow() && w->isModal()) {
            // With gesenkt_ already set, a second box opened over the first changes nothing.
            if (art == QEvent::Show && !gesenkt_) {
                Obenhalten(false);
            } else if (art == QEvent::Hide && gesenkt_) {
                bool weitere = false;
                // The box being hidden is left out of the search. Of two nested boxes, closing the
                // inner one leaves the window lowered until the outer one closes too.
                for (const QWidget* t : QApplication::topLevelWidgets())
                    if (t != w && t->isModal() && t->isVisible()) weitere = true;
                if (!weitere) Obenhalten(true);
            }
        }
    }
    return QDialog::eventFilter(objekt, ereignis);
}

// Example: 50000 nodes in 0.25 seconds show as "50.000", "200.000" and "0,25 s". At zero seconds
// the speed is a dash, which avoids the division.
void TFAnalyse::Zaehler(std::int32_t knoten, double sekunden) {
    LKnoten->setText(Deutsch().toString(static_cast<qlonglong>(knoten)));
    LTempo->setText(sekunden > 0 ? Deutsch().toString(qRound64(knoten / sekunden)) : QStringLiteral("–"));
    LZeit->setText(Deutsch().toString(sekunden, 'f', 2) + QStringLiteral(" s"));
}

void TFAnalyse::Aktualisieren(const Analysestand& s) {
    // Kept for Uhr, which falls back on it when Knotenstand is not set.
    knoten_ = s.Knoten;
    // The engine stores the time only at the end of the move.
    if (s.Phase == Suchphase::Beginn) {
        uhr_.start();
        laeuft_ = true;
        gerechnet_ = true;
        // Held from the start of the search, because AmZug may name the other side in later
        // updates while the score is still seen from this one.
        seite_ = s.AmZug;
    } else if (laeuft_ && s.Phase != Suchphase::Laeuft) {
        laeuft_ = false;
    }
    // Every computer move records a move, so an empty record outside a
    // search is a new game: the engine keeps the last search's depth, nodes
    // and time, which belong to the game before.
    if (s.Phase == Suchphase::Keine && s.PartieLaenge == 0) {
        gerechnet_ = false;
        seite_ = s.AmZug;
    }

    LAmZug->setText(Seitenname(s.AmZug) + (laeuft_ ? QStringLiteral(", rechnet") : QString()));
    const int tiefe = gerechnet_ ? s.Tiefe : 0;
    if (tiefe == 0)
        LTiefe->setText(QStringLiteral("–"));
    else if (laeuft_)
        LTiefe->setText(QStringLiteral("%1 von %2").arg(tiefe).arg(static_cast<int>(s.Stufe)));
    else
        LTiefe->setText(QString::number(tiefe));

    QString fenster = QStringLiteral("%1 … %2").arg(s.Alpha).arg(s.Beta);
    // A zero mark means none; otherwise the character follows the bounds.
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
        // Starting an active QTimer restarts its interval, so updates arriving faster than every
        // 250 ms would keep putting off the tick.
        if (!ticker_->isActive()) ticker_->start();
    } else if (!gerechnet_) {
        ticker_->stop();
        for (QLabel* l : {LKnoten, LTempo, LZeit}) l->setText(QStringLiteral("–"));
    } else {
        ticker_->stop();
        // Rechenzeit is a fraction of a day: 0.0001 gives 8.64 seconds. The engine's own time
        // replaces the running clock here.
        Zaehler(s.Knoten, s.Rechenzeit * 86400.0);
    }
}

void TFAnalyse::ZugwerteFuer(const Zugwertauftrag* auftrag) {
    if (!auftrag || !isVisible()) {
        Rechner->Abbrechen();
        Zugwerte->Leeren();
        Loeser->Abbrechen();
        Loesung->Leeren();
        return;
    }
    if (!(Rechner->Aktiv() && Rechner->Auftrag() == *auftrag)) {
        Zugwerte->Beginnen(*auftrag);
        Rechner->Rechne(*auftrag);
    }
    // The level means nothing to the solver: a new level keeps its results.
    const Loesungsauftrag position = Loesungsauftrag::Von(*auftrag);
    if (!position.Passt()) {
        Loeser->Abbrechen();
        Loesung->ZuGross();
    } else if (!(Loeser->Aktiv() && Loeser->Auftrag() == position)) {
        Loesung->Beginnen(position);
        Loeser->Rechne(position);
    }
}

void TFAnalyse::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // ZugwerteFuer turns orders away while the window is hidden, so the receiver has to ask again
    // at this point.
    emit Gezeigt();
}

void TFAnalyse::Uhr() {
    if (!laeuft_) {
        ticker_->stop();
        return;
    }
    // The time is measured from the start of the search, not from the last update, so the speed is
    // the average over the whole search.
    Zaehler(Knotenstand ? Knotenstand() : knoten_, uhr_.elapsed() / 1000.0);
}

}  // namespace zorvan
