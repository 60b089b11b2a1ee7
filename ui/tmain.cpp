#include "tmain.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include "analyse.h"
#include "dialoge.h"
#include "einstellungen.h"
#include "glyphen.h"
#include "hilfe.h"
#include "info.h"
#include "menueleiste.h"
#include "optionen.h"
#include "schirmgrenze.h"
#include "sleeper.h"
#include "zugwerte.h"

namespace zorvan {

namespace {
const QColor Schwarz(0, 0, 0), GelbFarbe(255, 255, 0), RotFarbe(255, 0, 0), Silber(192, 192, 192), Weiss(255, 255, 255),
    Navy(0, 0, 128);
constexpr int Werkzeughoehe = 35;
}  // namespace

TMain::TMain(Engine& engine, QWidget* parent) : QMainWindow(parent), E(engine) {
    setMenuBar(new TMenueleiste(this));
    Client = new QWidget(this);
    setCentralWidget(Client);
    Client->installEventFilter(this);

    Panel3 = new TPanel(Client);
    Panel3->setGeometry(0, 0, Client->width(), Werkzeughoehe);
    Panel2 = new TPanel(Client, TPanel::Kante::Erhaben, TPanel::Kante::Vertieft);
    Panel2->Farbe(Navy);
    PaintBox1 = new TPaintBox(Panel2);
    PaintBox1->Grundfarbe = Navy;
    PaintBox1->OnPaint = [this] { PaintBox1Paint(); };
    PaintBox1->OnClick = [this](int x) { PaintBox1Click(x); };

    MenuesAnlegen();
    KnoepfeAnlegen();
    if constexpr (WartetMitNachrichten) Sleeper1 = new TSleeper(this, 1000);

    setMinimumSize(320, 240);
    AnSchirmeBinden(this);
    resize(441, 362);
    TitelSetzen();
    E.SetzeOberflaeche(this);
}

// --- Menus and toolbar ---

void TMain::MenuesAnlegen() {
    // The shortcut's German name stands in the text after a tab, so the menu
    // shows it whatever translation is installed.
    auto eintrag = [this](QMenu* menue, const QString& text, const QString& taste, void (TMain::*handler)(),
                          bool frei = true) {
        auto* a = menue->addAction(taste.isEmpty() ? text : text + '\t' + taste);
        if (!taste.isEmpty()) a->setShortcut(QKeySequence(QString(taste).replace("Strg", "Ctrl")));
        a->setEnabled(frei);
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    Spiel1 = menuBar()->addMenu("&Spiel");
    Neu1 = eintrag(Spiel1, "&Neu", "F2", &TMain::Neu1Click);
    Speichern1 = eintrag(Spiel1, "&Speichern", "", &TMain::Speichern1Click, false);
    Laden1 = eintrag(Spiel1, "&Laden", "", &TMain::Laden1Click, false);
    Spiel1->addSeparator();
    Ziehe1 = eintrag(Spiel1, "&Rechne", "Strg+R", &TMain::Ziehe1Click);
    Zugvor1 = eintrag(Spiel1, "Zug &vor", "Strg+V", &TMain::Zugvor1Click, false);
    Zugzurck1 = eintrag(Spiel1, "Zug &zurück", "Strg+Z", &TMain::Zugzurck1Click, false);
    GehezuZug1 = eintrag(Spiel1, "&Gehe zu Zug", "Strg+G", &TMain::GehezuZug1Click, false);
    ComputerComputer1 = eintrag(Spiel1, "&Computer-Computer", "", &TMain::ComputerComputer1Click);
    Spiel1->addSeparator();
    Beenden1 = eintrag(Spiel1, "&Beenden", "Alt+F4", &TMain::Beenden1Click);

    Einstellungen1 = menuBar()->addMenu("&Einstellungen");
    Optionen1 = eintrag(Einstellungen1, "&Optionen", "Strg+O", &TMain::Optionen1Click);
    AnalysFenster1 = eintrag(Einstellungen1, "Analyse &Fenster", "A", &TMain::AnalysFenster1Click);
    Einstellungen1->addSeparator();
    N7x61 = eintrag(Einstellungen1, "7 x &6 Feld", "", &TMain::N7x61Click);
    N7x7Feld1 = eintrag(Einstellungen1, "&7 x 7 Feld", "", &TMain::N7x7Feld1Click);
    N9x81 = eintrag(Einstellungen1, "&9 x 8 Feld", "", &TMain::N9x81Click);
    Einstellungen1->addSeparator();
    Autoantwort1 = eintrag(Einstellungen1, "&Autoantwort", "Strg+A", &TMain::Autoantwort1Click);
    Autoantwort1->setCheckable(true);
    Autoantwort1->setChecked(true);

    Hilfe1 = menuBar()->addMenu("&Hilfe");
    Inhalt1 = eintrag(Hilfe1, "&Inhalt", "", &TMain::Inhalt1Click);
    Info1 = eintrag(Hilfe1, "In&fo", "", &TMain::Info1Click);

    // An item of the menu bar itself, so it stays reachable while the menus
    // are locked.
    Stop1 = menuBar()->addAction("S&top");
    Stop1->setVisible(false);
    connect(Stop1, &QAction::triggered, this, &TMain::Stop1Click);
}

void TMain::KnoepfeAnlegen() {
    auto knopf = [this](int x, const QString& hinweis, Glyphe bild, void (TMain::*handler)(), bool frei) {
        auto* b = new QToolButton(Panel3);
        b->setGeometry(x, 5, 25, 25);
        b->setIcon(Knopfbild(bild));
        b->setIconSize(QSize(16, 16));
        b->setToolTip(hinweis);
        b->setFocusPolicy(Qt::NoFocus);
        b->setEnabled(frei);
        connect(b, &QToolButton::clicked, this, handler);
        return b;
    };
    SBNeuesSpiel = knopf(5, "Neues Spiel", Glyphe::NeuesSpiel, &TMain::Neu1Click, true);
    SBZugZurueck = knopf(40, "Zug zurück", Glyphe::ZugZurueck, &TMain::Zugzurck1Click, false);
    SBZugVor = knopf(65, "Zug vor", Glyphe::ZugVor, &TMain::Zugvor1Click, false);
    SBRechne = knopf(100, "Rechne", Glyphe::Rechne, &TMain::Ziehe1Click, true);
    SBEinstellungen = knopf(135, "Optionen", Glyphe::Optionen, &TMain::Optionen1Click, true);
}

void TMain::Befehle(bool frei, bool stoppbar) {
    // A disabled menu also silences the shortcuts of its items.
    for (QMenu* m : {Spiel1, Einstellungen1, Hilfe1}) {
        m->setEnabled(frei);
        m->menuAction()->setEnabled(frei);
    }
    for (QToolButton* b : {SBNeuesSpiel, SBRechne, SBEinstellungen}) b->setEnabled(frei);
    Stop1->setVisible(stoppbar);
}

void TMain::Sperren() {
    ZugwerteAnstossen();  // a move starts: the values in work are void
    zug_ = Zug::Computer;
    Befehle(false, true);
    TitelSetzen();
    tor_.Zugbeginn();
}

void TMain::Entsperren() {
    // "S&top", chosen while the stone fell, still counts: the menu bar
    // keeps its clicks, and its menus are still locked.
    if constexpr (!WartetMitNachrichten) Nachrichtentor::OhneEingaben(this, menuBar());
    zug_ = Zug::Keiner;
    Befehle(true, false);
    TitelSetzen();
}

void TMain::EingabenVerwerfen() {
    if constexpr (!WartetMitNachrichten) Nachrichtentor::OhneEingaben(this, nullptr);
}

// --- Board view ---

bool TMain::eventFilter(QObject* objekt, QEvent* ereignis) {
    if (objekt == Client && ereignis->type() == QEvent::Resize) FormResize();
    // A close request from the window system while "Spiel beenden?" is
    // open would pass the widget's own close, which is already under way,
    // and take the window from the screen: it waits for the answer.
    if (fragtSchliessen_ && objekt == windowHandle() && ereignis->type() == QEvent::Close) {
        ereignis->ignore();
        return true;
    }
    return QMainWindow::eventFilter(objekt, ereignis);
}

void TMain::FormResize() {
    const int breite = Client->width(), hoehe = Client->height();
    Panel3->setGeometry(0, 0, breite, Werkzeughoehe);
    // The board is no larger than the largest screen, also for the moment
    // a window made larger from outside has that size.
    const QSize flaeche = Client->size().boundedTo(GroessterSchirm());
    const int zw = flaeche.width() / E.Spalten - 1;
    const int zh = (flaeche.height() - Werkzeughoehe) / E.Zeilen - 1;
    Zellgroesse = static_cast<Ganzzahl>(zh < zw ? zh : zw);
    // A minimised window can leave no room for a cell.
    const int z = qMax<int>(Zellgroesse, 0);
    const int w = E.Spalten * z + 4, h = E.Zeilen * z + 4;
    Panel2->setGeometry((breite - w) / 2, hoehe - E.Zeilen * z - 5, w, h);
    PaintBox1->setGeometry(2, 2, E.Spalten * z, E.Zeilen * z);
}

QColor TMain::Leerfarbe(int zeile) const { return E.ObenVerliert && zeile == E.Zeilen ? Weiss : Silber; }

// The disc of a cell, 2 pixels inside the cell on every side; row 1 is the
// bottom row.
void TMain::Kreis(int spalte, int zeile) {
    const int z = Zellgroesse, h = PaintBox1->height();
    const int x0 = (spalte - 1) * z, x1 = spalte * z;
    const int y0 = h - zeile * z, y1 = h - (zeile - 1) * z;
    PaintBox1->Ellipse(x0 + 2, y0 + 2, x1 - 2, y1 - 2);
}

void TMain::Brettausgabe(const BrettTyp& brett) {
    if (Zellgroesse < 1) return;
    PaintBox1->Stiftfarbe(Schwarz);
    for (int c = 1; c <= E.Spalten; ++c) {
        for (int r = 1; r <= E.Zeilen; ++r) {
            switch (brett[c][r]) {
            case Gelb: PaintBox1->Fuellfarbe(GelbFarbe); break;
            case Rot: PaintBox1->Fuellfarbe(RotFarbe); break;
            case Leer: PaintBox1->Fuellfarbe(Leerfarbe(r)); break;
            }
            Kreis(c, r);
        }
    }
    PaintBox1->Zeigen();
}

void TMain::PaintBox1Paint() { Brettausgabe(E.Rechnet ? E.BrettKopie : E.Brett); }

void TMain::NeuZeichnen() { PaintBox1->Neuzeichnen(); }

void TMain::MarkSquare(int spalte, int zeile) {
    const int z = Zellgroesse, h = PaintBox1->height();
    const int x0 = (spalte - 1) * z, x1 = spalte * z;
    const int y0 = h - zeile * z, y1 = h - (zeile - 1) * z;
    auto linie = [this](int xa, int ya, int xb, int yb) {
        PaintBox1->MoveTo(xa, ya);
        PaintBox1->LineTo(xb, yb);
    };
    PaintBox1->Stiftfarbe(Weiss);
    PaintBox1->Hohl();
    PaintBox1->Rectangle(x0 + 1, y0 + 1, x1 - 1, y1 - 1);
    // Navy over the middle of each side leaves a white angle in each corner.
    PaintBox1->Stiftfarbe(Navy);
    linie(x0 + 1, y0 + 4, x0 + 1, y1 - 4);
    linie(x1 - 2, y0 + 4, x1 - 2, y1 - 4);
    linie(x0 + 4, y0 + 1, x1 - 4, y0 + 1);
    linie(x0 + 4, y1 - 2, x1 - 4, y1 - 2);
    PaintBox1->Zeigen();
}

void TMain::ClearMark(int spalte, int zeile) {
    const int z = Zellgroesse, h = PaintBox1->height();
    PaintBox1->Stiftfarbe(Navy);
    PaintBox1->Hohl();
    PaintBox1->Rectangle((spalte - 1) * z + 1, h - zeile * z + 1, spalte * z - 1, h - (zeile - 1) * z - 1);
    PaintBox1->Zeigen();
}

void TMain::SteinFallen(Zelle farbe, int spalte) {
    PaintBox1->Stiftfarbe(Schwarz);
    const int ziel = E.Hoehe[spalte];
    if (ziel > E.Zeilen) return;
    for (int r = E.Zeilen; r >= ziel; --r) {
        PaintBox1->Fuellfarbe(farbe == Rot ? RotFarbe : GelbFarbe);
        Kreis(spalte, r);
        PaintBox1->Zeigen();
        Warten(100);
        // Read again: in kolm the wait let other handlers run.
        if (r > E.Hoehe[spalte]) {
            PaintBox1->Fuellfarbe(Leerfarbe(r));
            Kreis(spalte, r);
            PaintBox1->Zeigen();
        }
    }
}

void TMain::Warten(int millisekunden) {
    if (WartenAttrappe)
        WartenAttrappe(millisekunden);
    else if (Sleeper1)
        Sleeper1->Delay(millisekunden);
    else
        Schlafen(millisekunden);
}

void TMain::Sanduhr(bool an) { zorvan::Sanduhr(an); }

bool TMain::TonAn() { return FOptionen && FOptionen->CBTon->isChecked(); }

void TMain::Piep() { zorvan::Piep(); }

void TMain::AnalyseAnzeigen(const Analysestand& stand) {
    TitelSetzen();
    if (FAnalyse) FAnalyse->Aktualisieren(stand);
    ZugwerteAnstossen();
}

void TMain::ZugwerteAnstossen() {
    if (!FAnalyse) return;
    if (!gezeigt_ || geschlossen_ || E.Rechnet || E.SpielEnde) return FAnalyse->ZugwerteFuer(nullptr);
    const Zugwertauftrag auftrag = Zugwertauftrag::Von(E);
    FAnalyse->ZugwerteFuer(&auftrag);
}

QString TMain::Spielstand() const {
    auto name = [](Zelle z) { return z == Rot ? QStringLiteral("Rot") : QStringLiteral("Gelb"); };
    if (zug_ == Zug::Mensch) return name(E.AmZug) + " zieht";
    if (zug_ == Zug::Computer) return "der Computer rechnet für " + name(E.AmZug);
    if (!E.SpielEnde) return name(E.AmZug) + " ist am Zug";
    const Spielausgang ausgang = E.Ausgang();
    switch (ausgang.Ende) {
    case Spielende::Reihe: return name(ausgang.Sieger) + " hat gewonnen";
    case Spielende::Oben: return name(ausgang.Sieger) + " hat gewonnen (" + name(Gegner(ausgang.Sieger)) + " oben)";
    case Spielende::Voll:
    case Spielende::Offen: break;
    }
    return "unentschieden";
}

void TMain::TitelSetzen() {
    const QString titel = "Zorvan ... " + Spielstand();
    if (windowTitle() != titel) setWindowTitle(titel);
}

// --- Commands ---

// The column comes from where the click was made, not from where the
// cursor is by the time the click is handled.
void TMain::PaintBox1Click(int x) { SpalteSpielen(Zellgroesse > 0 ? x / Zellgroesse + 1 : 0); }

void TMain::SpalteSpielen(int spalte) {
    if (E.SpielEnde || E.Rechnet) return;
    E.Rechnet = true;
    ZugwerteAnstossen();  // a move starts: the values in work are void
    if constexpr (WartetMitNachrichten) {
        // The animation waits let commands run: none may act on a half-made
        // move, and a repaint shows the position the move is made on.
        E.BrettKopie = E.Brett;
        zug_ = Zug::Mensch;
        Befehle(false, false);
        TitelSetzen();
    }
    if (spalte >= 1 && spalte <= E.Spalten && E.Hoehe[spalte] < E.Zeilen) {
        E.MenschZug(spalte);
        AnalyseAnzeigen(E.Analyse());
        if (!E.SpielEnde && Autoantwort1->isChecked() && !geschlossen_) E.ComputerZug();
        EingabenVerwerfen();
    }
    if constexpr (WartetMitNachrichten) Befehle(true, false);
    zug_ = Zug::Keiner;
    E.Rechnet = false;
    TitelSetzen();
    ZugwerteAnstossen();
}

// The digit keys 1 to 9 play that column as a click on it does. A held key
// plays once.
void TMain::keyPressEvent(QKeyEvent* e) {
    const int spalte = e->key() - Qt::Key_0;
    if (spalte >= 1 && spalte <= 9 && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (!e->isAutoRepeat()) SpalteSpielen(spalte);
        return e->accept();
    }
    QMainWindow::keyPressEvent(e);
}

void TMain::Neu1Click() {
    if (E.SpielEnde || Bestaetigen(this, "Du gibst auf?")) E.NeuesSpiel();
}

void TMain::Ziehe1Click() {
    if (!E.SpielEnde) E.ComputerZug();
    ZugwerteAnstossen();
}

void TMain::ComputerComputer1Click() {
    E.Abbruch = false;
    while (!E.SpielEnde && !E.Abbruch && !geschlossen_) E.ComputerZug();
    ZugwerteAnstossen();
}

void TMain::Feldgroesse(int spalten, int zeilen) {
    if (!E.SpielEnde && !Bestaetigen(this, "Du gibst auf?")) return;
    // The dialog shows the size in use.
    if (FOptionen) {
        FOptionen->SSpalten->setValue(spalten);
        FOptionen->SZeilen->setValue(zeilen);
    }
    E.NeuesSpiel(spalten, zeilen, E.ObenVerliert);
    FormResize();
}

void TMain::Optionen1Click() {
    if (FOptionen && FOptionen->NewGameNeed()) E.NeuesSpiel();
    AnalyseAnzeigen(E.Analyse());
    Brettausgabe(E.Brett);
}

void TMain::Info1Click() {
    if (AboutBox) AboutBox->exec();
}

void TMain::AnalysFenster1Click() {
    if (!FAnalyse) return;
    FAnalyse->Aktualisieren(E.Analyse());
    FAnalyse->Zeigen(this);
    ZugwerteAnstossen();
}

void TMain::Inhalt1Click() {
    if (Hilfe) Hilfe->Inhalt();
}

// --- First show and close ---

void TMain::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (gezeigt_) return;
    gezeigt_ = true;
    FormShow();
}

// Every run starts on 7 x 6; the level and the rule are read back through
// the dialog's controls, so a stored level out of range is clamped.
void TMain::FormShow() {
    const Einstellungen gelesen = Einstellungspfad.isEmpty() ? Einstellungen{} : LiesEinstellungen(Einstellungspfad);
    bool obenVerliert = E.ObenVerliert;
    if (FOptionen) {
        FOptionen->SSpalten->setValue(7);
        FOptionen->SZeilen->setValue(6);
        FOptionen->SEStufe->setValue(gelesen.Stufe);
        E.Stufe = static_cast<std::uint8_t>(FOptionen->SEStufe->value());
        FOptionen->CBObenVerliert->setChecked(gelesen.ObenVerliert);
        obenVerliert = FOptionen->CBObenVerliert->isChecked();
        FOptionen->CBTon->setChecked(gelesen.Ton);
    }
    Autoantwort1->setChecked(gelesen.Autoantwort);
    E.NeuesSpiel(7, 6, obenVerliert);
    FormResize();
}

bool TMain::FormCloseQuery() { return E.SpielEnde || Bestaetigen(this, "Spiel beenden?"); }

// The rule is written as the game uses it, not as the dialog shows it. A
// file that cannot be written is reported, and the program still ends; ended
// from outside, with nobody to answer a box, on standard error. Settings
// never read (the window never shown) are not written.
void TMain::FormClose() {
    if (Einstellungspfad.isEmpty() || !gezeigt_) return;
    Einstellungen werte;
    werte.Spalten = E.Spalten;
    werte.Zeilen = E.Zeilen;
    werte.Stufe = E.Stufe;
    werte.ObenVerliert = E.ObenVerliert;
    werte.Ton = TonAn();
    werte.Autoantwort = Autoantwort1->isChecked();
    const QString fehler = SchreibeEinstellungen(Einstellungspfad, werte);
    if (fehler.isEmpty()) return;
    if (ohneFrage_)
        qWarning("%s", qPrintable(fehler));
    else
        FehlerMelden(this, fehler);
}

// The program needs no more help.
void TMain::FormDestroy() {
    if (Hilfe) Hilfe->Schliessen();
}

void TMain::closeEvent(QCloseEvent* e) {
    // The window leaves the screen only once no move is in work: taken away
    // under a running move, it would still be painted on by the stones to
    // come, and a Wayland window gone from the screen does not survive that.
    if (geschlossen_) {
        if (E.Rechnet) return e->ignore();
        e->accept();
        return QCoreApplication::quit();
    }
    // A second request (the title bar's close box while the question
    // asked for the first one is open) waits for that answer.
    if (fragtSchliessen_) return e->ignore();
    if (!ohneFrage_) {
        fragtSchliessen_ = true;
        QWindow* fenster = windowHandle();
        if (fenster) fenster->installEventFilter(this);
        const bool ja = FormCloseQuery();
        if (fenster) fenster->removeEventFilter(this);
        fragtSchliessen_ = false;
        // Ended from outside while the question was open: as "Ja".
        if (!ja && !ohneFrage_) return e->ignore();
    }
    FormClose();
    geschlossen_ = true;
    ZugwerteAnstossen();
    // A running move is finished with what the search has found so far,
    // and nothing starts after it; the program ends when control is back in
    // the message loop.
    if (E.Rechnet) {
        E.Abbruch = true;
        e->ignore();
        return SchliessenNachDemZug();
    }
    e->accept();
    QCoreApplication::quit();
}

void TMain::SchliessenNachDemZug() {
    if (E.Rechnet) return QTimer::singleShot(10, this, &TMain::SchliessenNachDemZug);
    close();
}

void TMain::OhneFrageSchliessen() {
    if (geschlossen_) return;
    ohneFrage_ = true;
    // Each box's own loop ends as when it is closed (the options dialog
    // puts its controls back); the question's close then goes on as "Ja",
    // as does a close whose failed write is being reported.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QDialog*>(w); box && box->isModal() && box->isVisible()) box->reject();
    if (!fragtSchliessen_) close();
}

}  // namespace zorvan
