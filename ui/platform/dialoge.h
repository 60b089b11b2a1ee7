// Small services of the desktop: the yes/no question, the hourglass, the
// beep, the blocking wait, a window centred on the screen.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace zorvan {

enum class Antwort { Ja, Nein, Geschlossen };

// The confirmation box: question icon, caption "Bestätigen", "&Ja" and
// "&Nein". Only Ja proceeds; closing the box counts as Nein.
bool Bestaetigen(QWidget* eltern, const QString& frage);
// Tests answer in place of a person; empty: the real box.
extern std::function<Antwort(const QString& frage)> BestaetigenAttrappe;

// An error in a message box captioned with the application title.
void FehlerMelden(QWidget* eltern, const QString& text);
// Tests read the error in place of a person; empty: the real box.
extern std::function<void(const QString& text)> FehlerAttrappe;

void Sanduhr(bool an);
// The desktop's "bell" sound; the plain beep where the sound system fails.
void Piep();
// Blocks the program: nothing is processed, painted or clicked meanwhile.
void Schlafen(int millisekunden);
// Centres the window, frame and all, on its screen's work area.
void Zentrieren(QWidget* fenster);

inline const QString AnwendungsTitel = QStringLiteral("Zorvan");

}  // namespace zorvan
