#include "programmfenster.h"

namespace zorvan {

Programmfenster::Programmfenster(Engine& engine)
    : Main(engine),
      FOptionen(
          engine, [this] { Main.FormResize(); }, &Main),
      AboutBox(&Main),
      FAnalyse(&Main) {
    Main.FOptionen = &FOptionen;
    Main.AboutBox = &AboutBox;
    Main.FAnalyse = &FAnalyse;
    if (!FensterFreiPlatzierbar()) FAnalyse.Andocken(&Main);
    // Between two updates the analysis window counts the running search's
    // nodes itself.
    FAnalyse.Knotenstand = [&engine] { return engine.Knoten; };
    // Shown (by the menu, or by the window system after the main window was
    // minimised), the analysis window may need the move values again.
    QObject::connect(&FAnalyse, &TFAnalyse::Gezeigt, &Main, &TMain::ZugwerteAnstossen);
}

}  // namespace zorvan
