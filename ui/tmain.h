// The main window: the drawn board, its menus and toolbar, the human move.
// It is the window the engine plays in (Fenster).
#pragma once

#include <QMainWindow>

#include <functional>

#include "engine.h"
#include "leinwand.h"
#include "nachrichten.h"
#include "panel.h"

class QAction;
class QMenu;
class QToolButton;

namespace zorvan {

// kolm, the 16-bit flavour, waits in its animations while processing
// messages; kolm32 blocks.
#if defined(ZORVAN_INT16)
inline constexpr bool WartetMitNachrichten = true;
#else
inline constexpr bool WartetMitNachrichten = false;
#endif

class TAboutBox;
class TFAnalyse;
class TFOptionen;
class THilfe;
class TSleeper;

class TMain : public QMainWindow, public Fenster {
    Q_OBJECT
public:
    explicit TMain(Engine& engine, QWidget* parent = nullptr);
    ~TMain() override { FormDestroy(); }

    Engine& E;

    // The program's other windows, made at start after this one and kept
    // for the whole run; the help window belongs to the application.
    TFOptionen* FOptionen = nullptr;
    TAboutBox* AboutBox = nullptr;
    TFAnalyse* FAnalyse = nullptr;
    THilfe* Hilfe = nullptr;
    // The settings file; empty: none (tests).
    QString Einstellungspfad;
    // kolm's animation wait; none in kolm32, which sleeps.
    TSleeper* Sleeper1 = nullptr;

    // --- Board view ---
    QWidget* Client;       // the client area below the menu bar
    TPanel* Panel3;        // toolbar
    TPanel* Panel2;        // board frame
    TPaintBox* PaintBox1;  // the board
    Ganzzahl Zellgroesse = 0;

    void FormResize();
    void PaintBox1Paint();

    // --- Fenster: what the engine asks of the window ---
    void NeuZeichnen() override;
    void Brettausgabe(const BrettTyp& brett) override;
    void Warten(int millisekunden) override;
    int NachrichtenVerarbeiten(int knoten) override { return tor_.Verarbeiten(knoten); }
    void Sperren() override;
    void Entsperren() override;
    void Sanduhr(bool an) override;
    bool TonAn() override;
    void Piep() override;
    void SteinFallen(Zelle farbe, int spalte) override;
    void ClearMark(int spalte, int zeile) override;
    void MarkSquare(int spalte, int zeile) override;
    void AnalyseAnzeigen(const Analysestand& stand) override;

    // --- Menus and toolbar ---
    QMenu *Spiel1, *Einstellungen1, *Hilfe1;
    QAction *Neu1, *Speichern1, *Laden1, *Ziehe1, *Zugvor1, *Zugzurck1, *GehezuZug1, *ComputerComputer1, *Beenden1;
    QAction *Optionen1, *AnalysFenster1, *N7x61, *N7x7Feld1, *N9x81, *Autoantwort1;
    QAction *Inhalt1, *Info1;
    QAction* Stop1;
    QToolButton *SBNeuesSpiel, *SBZugZurueck, *SBZugVor, *SBRechne, *SBEinstellungen;

    // --- Commands ---
    void PaintBox1Click(int x);
    // The human move into a column, from a click or from its digit key.
    void SpalteSpielen(int spalte);
    void Neu1Click();
    void Ziehe1Click();
    void ComputerComputer1Click();
    void Stop1Click() { E.Abbruch = true; }
    void Autoantwort1Click() {}  // the check mark toggles itself
    void N7x61Click() { Feldgroesse(7, 6); }
    void N7x7Feld1Click() { Feldgroesse(7, 7); }
    void N9x81Click() { Feldgroesse(9, 8); }
    void Optionen1Click();
    void Beenden1Click() { close(); }
    void Info1Click();
    void AnalysFenster1Click();
    void Inhalt1Click();
    void Speichern1Click() {}
    void Laden1Click() {}
    void Zugvor1Click() {}
    void Zugzurck1Click() {}
    void GehezuZug1Click() {}

    // --- First show and close ---
    void FormShow();
    bool FormCloseQuery();
    void FormClose();
    void FormDestroy();
    // Closes as a "Ja" to "Spiel beenden?" does, without asking, when the
    // program is ended from outside (a signal, the end of the session):
    // the boxes open are answered as closed, a move in work ends with what
    // was found so far, the settings are written.
    void OhneFrageSchliessen();

    // Tests wait in place of the real 100 ms waits; empty: the real wait.
    std::function<void(int millisekunden)> WartenAttrappe;

    // Asks the analysis window for the move values of this position when it
    // is a player's turn (no move in work, the game not over), else for
    // none; called wherever that may have changed.
    void ZugwerteAnstossen();

    // The caption's note on the state of the game.
    QString Spielstand() const;

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;
    void showEvent(QShowEvent*) override;
    void closeEvent(QCloseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    void MenuesAnlegen();
    void KnoepfeAnlegen();
    void Feldgroesse(int spalten, int zeilen);
    // The game commands, locked during every move in kolm and during the
    // computer's move in kolm32; "S&top" is shown only for the computer.
    void Befehle(bool frei, bool stoppbar);
    void Kreis(int spalte, int zeile);
    QColor Leerfarbe(int zeile) const;
    void TitelSetzen();
    // kolm32 blocks in its waits: the mouse and key input given meanwhile
    // is dropped at the end of the move instead of being played after it.
    void EingabenVerwerfen();
    // A close confirmed during a move takes the window away once the move
    // is over.
    void SchliessenNachDemZug();

    // Who is moving: the caption tells it, and the engine's Rechnet is
    // still set while the interface is unlocked at the end of a move.
    enum class Zug { Keiner, Mensch, Computer } zug_ = Zug::Keiner;
    Nachrichtentor tor_;
    bool gezeigt_ = false;
    bool geschlossen_ = false;
    bool fragtSchliessen_ = false;  // "Spiel beenden?" is open
    bool ohneFrage_ = false;        // ended from outside: no question
};

}  // namespace zorvan
