// The program's windows for tests, made and wired as the program makes
// them: the main window shown offscreen with a chosen client area, no real
// waits, questions answered by the test.
#pragma once

#include <QApplication>
#include <QMenuBar>
#include <QTimer>

#include <vector>

#include "dialoge.h"
#include "programmfenster.h"

namespace zorvan::test {

// The stones on the board.
inline int Steine(const Engine& e) {
    int n = 0;
    for (int c = 1; c <= e.Spalten; ++c) n += e.Hoehe[c];
    return n;
}

class Hauptfenster {
public:
    // With a settings file read at the first show and written on close.
    explicit Hauptfenster(QSize client = {400, 300}, const QString& einstellungen = {})
        : fenster(alle.Main), optionen(alle.FOptionen), analyse(alle.FAnalyse) {
        fenster.Einstellungspfad = einstellungen;
        fenster.WartenAttrappe = [this](int ms) {
            wartezeiten.push_back(ms);
            if (beimWarten) beimWarten();
        };
        BestaetigenAttrappe = [this](const QString& frage) {
            fragen.push_back(frage);
            return antwort;
        };
        fenster.show();
        Client(client);
        engine.Mischen = false;
    }
    ~Hauptfenster() {
        BestaetigenAttrappe = nullptr;
        FehlerAttrappe = nullptr;
    }

    // Sizes the window so that its client area is exactly `groesse`.
    void Client(QSize groesse) {
        for (int versuch = 0; versuch < 3 && fenster.Client->size() != groesse; ++versuch) {
            fenster.resize(fenster.size() + groesse - fenster.Client->size());
            QApplication::processEvents();
        }
    }

    // Colour at the centre of a cell of the picture on the canvas.
    QColor Farbe(int spalte, int zeile) const {
        const int z = fenster.Zellgroesse, h = fenster.PaintBox1->height();
        return fenster.PaintBox1->Bild().pixelColor((spalte - 1) * z + z / 2, h - zeile * z + z / 2);
    }

    // Every cell's colour as the canvas shows it, column by column from the
    // bottom; and as the canvas would show `brett`.
    std::vector<QColor> Zellfarben() const;
    std::vector<QColor> Zellfarben(const BrettTyp& brett) const;

    void Klick(int spalte) { fenster.PaintBox1Click((spalte - 1) * fenster.Zellgroesse + 1); }

    Engine engine;
    Programmfenster alle{engine};
    TMain& fenster;
    TFOptionen& optionen;
    TFAnalyse& analyse;
    Antwort antwort = Antwort::Ja;
    std::vector<QString> fragen;
    std::vector<int> wartezeiten;
    std::function<void()> beimWarten;
};

inline const QColor Navy(0, 0, 128), Silber(192, 192, 192), Weiss(255, 255, 255), RotF(255, 0, 0), GelbF(255, 255, 0);

inline std::vector<QColor> Hauptfenster::Zellfarben() const {
    std::vector<QColor> farben;
    for (int c = 1; c <= engine.Spalten; ++c)
        for (int r = 1; r <= engine.Zeilen; ++r) farben.push_back(Farbe(c, r));
    return farben;
}

inline std::vector<QColor> Hauptfenster::Zellfarben(const BrettTyp& brett) const {
    std::vector<QColor> farben;
    for (int c = 1; c <= engine.Spalten; ++c)
        for (int r = 1; r <= engine.Zeilen; ++r) {
            const Zelle z = brett[c][r];
            const bool weiss = engine.ObenVerliert && r == engine.Zeilen;
            farben.push_back(z == Rot ? RotF : z == Gelb ? GelbF : weiss ? Weiss : Silber);
        }
    return farben;
}

}  // namespace zorvan::test
