/*
 * Wraps message boxes, cursor, sound, waiting and window placement as free functions. The two box
 * functions first look for a replacement function and, if one is set, use it without opening a
 * window.
 */
#include "dialoge.h"

#include <canberra.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include <chrono>
#include <thread>

namespace zorvan {

std::function<Antwort(const QString&)> BestaetigenAttrappe;

// Every answer of the replacement other than Ja counts as no, Geschlossen included.
bool Bestaetigen(QWidget* eltern, const QString& frage) {
    if (BestaetigenAttrappe) return BestaetigenAttrappe(frage) == Antwort::Ja;
    QMessageBox box(QMessageBox::Question, QStringLiteral("Bestätigen"), frage, QMessageBox::NoButton, eltern);
    QPushButton* ja = box.addButton(QStringLiteral("&Ja"), QMessageBox::YesRole);
    QPushButton* nein = box.addButton(QStringLiteral("&Nein"), QMessageBox::NoRole);
    box.setDefaultButton(ja);
    // Esc and the close box now act as Nein, so the comparison below yields false for them.
    box.setEscapeButton(nein);
    box.exec();
    return box.clickedButton() == ja;
}

std::function<void(const QString&)> FehlerAttrappe;

void FehlerMelden(QWidget* eltern, const QString& text) {
    if (FehlerAttrappe) return FehlerAttrappe(text);
    QMessageBox::critical(eltern, AnwendungsTitel, text);
}

// Qt keeps override cursors on a stack, so each call with true needs its own call with false.
void Sanduhr(bool an) {
    if (an)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void Piep() {
    // Created at the first beep and kept for the whole run. A failure is kept as null, so later
    // calls go straight to the plain beep.
    static ca_context* kontext = [] {
        ca_context* k = nullptr;
        return ca_context_create(&k) == CA_SUCCESS ? k : nullptr;
    }();
    if (kontext && ca_context_play(kontext, 0, CA_PROP_EVENT_ID, "bell", CA_PROP_EVENT_DESCRIPTION, "Zug des Computers",
                                   nullptr) == CA_SUCCESS)
        return;
    QApplication::beep();
}

void Schlafen(int millisekunden) { std::this_thread::sleep_for(std::chrono::milliseconds(millisekunden)); }

void Zentrieren(QWidget* fenster) {
    const QScreen* schirm = fenster->screen() ? fenster->screen() : QGuiApplication::primaryScreen();
    if (!schirm) return;
    // move() positions the frame's corner, so the rectangle must include the title bar and
    // borders.
    QRect rahmen = fenster->frameGeometry();
    rahmen.moveCenter(schirm->availableGeometry().center());
    fenster->move(rahmen.topLeft());
}

}  // namespace zorvan
