// The program's windows, made in their order (main window, options dialog,
// About box, analysis window) and wired to each other and to the engine;
// each stays hidden until shown. The program and the window tests make
// them alike.
#pragma once

#include "analyse.h"
#include "info.h"
#include "optionen.h"
#include "tmain.h"

namespace zorvan {

class Programmfenster {
public:
    explicit Programmfenster(Engine& engine);

    // Made in this order, and destroyed in the reverse one.
    TMain Main;
    TFOptionen FOptionen;
    TAboutBox AboutBox;
    TFAnalyse FAnalyse;
};

}  // namespace zorvan
