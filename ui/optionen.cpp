/*
 * Builds the options dialog and carries its values to the engine. Each showing by the program
 * first notes the current values; OK writes level and top-row rule to the engine and calls the
 * layout callback, while every way of cancelling puts the noted values back. The controls
 * themselves hold the settings between showings. Whether a new game is needed travels through the
 * hidden box Rueckgabe, which NewGameNeed clears, a click on the rule sets and cancelling clears
 * again.
 */
#include "optionen.h"

#include <QShowEvent>

#include "dialoge.h"
#include "schrift.h"
#include "textplatz.h"

namespace zorvan {
namespace {

QLabel* Beschriftung(const QString& text, QWidget* eltern, int x, int y, int b, int h) {
    auto* label = new QLabel(text, eltern);
    label->setGeometry(x, y, b, h);
    return label;
}

// The range comes before the value, so that the value is held to von..bis and not to the spin
// box's default range.
TSpinEdit* Drehfeld(QWidget* eltern, int x, int y, int von, int bis, int wert) {
    auto* feld = new TSpinEdit(eltern);
    feld->setGeometry(x, y, 40, 22);
    feld->setRange(von, bis);
    feld->setValue(wert);
    return feld;
}

TCheckBox* Ankreuzfeld(const QString& text, QWidget* eltern, int x, int y) {
    auto* feld = new TCheckBox(text, eltern);
    feld->setGeometry(x, y, 97, 17);
    return feld;
}

}  // namespace

// The engine is kept by reference and must outlive the dialog. The signals are connected last, so
// setting the start values above triggers no handler.
TFOptionen::TFOptionen(Engine& engine, std::function<void()> formResize, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      engine_(engine),
      formResize_(std::move(formResize)) {
    setObjectName("FOptionen");
    setWindowTitle("Optionen");
    setFixedSize(357, 116);
    // Its labels are laid out for a face of "MS Sans Serif"'s width.
    setFont(Formschrift(11, false, Schriftart::Schmal));

    // Created in tab order. The OK kind is the default button, for Enter.
    BitBtn1 = new TBitBtn(TBitBtn::Art::OK, "OK", this);
    BitBtn1->setGeometry(254, 15, 90, 30);
#if defined(ZORVAN_INT16)
    BitBtn2 = new TBitBtn(TBitBtn::Art::Abbrechen, "Abbruch", this);
#else
    BitBtn2 = new TBitBtn(TBitBtn::Art::Abbrechen, "Abbrechen", this);
#endif
    BitBtn2->setGeometry(254, 55, 90, 30);

    GroupBox1 = new TGroupBox("Feldgrösse", this);
    GroupBox1->setGeometry(10, 10, 114, 92);
    Label3 = Beschriftung("Spalten:", GroupBox1, 10, 25, 39, 13);
    SSpalten = Drehfeld(GroupBox1, 60, 20, MinSpalten, MaxSpalten, 7);
    Label9 = Beschriftung("Zeilen:", GroupBox1, 10, 63, 32, 13);
    SZeilen = Drehfeld(GroupBox1, 60, 56, MinZeilen, MaxZeilen, 6);
    // The board size changes only through the main window's presets.
    for (QWidget* w : {static_cast<QWidget*>(Label3), static_cast<QWidget*>(SSpalten), static_cast<QWidget*>(Label9),
                       static_cast<QWidget*>(SZeilen)})
        w->setEnabled(false);

    GroupBox2 = new TGroupBox("Spiel", this);
    GroupBox2->setGeometry(134, 10, 110, 91);
    Label6 = Beschriftung("Stufe:", GroupBox2, 10, 25, 28, 13);
    SEStufe = Drehfeld(GroupBox2, 56, 20, 1, 12, 2);
    CBObenVerliert = Ankreuzfeld("&Oben verliert", GroupBox2, 10, 47);
    CBTon = Ankreuzfeld("&Ton", GroupBox2, 10, 67);

    // A check box used as a mere flag: hidden and without focus, it can be neither clicked nor
    // reached with Tab.
    Rueckgabe = Ankreuzfeld("Rueckgabe", this, 256, 88);
    Rueckgabe->setFocusPolicy(Qt::NoFocus);
    Rueckgabe->hide();

    const std::pair<QWidget*, const char*> namen[] = {{BitBtn1, "BitBtn1"},
                                                      {BitBtn2, "BitBtn2"},
                                                      {GroupBox1, "GroupBox1"},
                                                      {Label3, "Label3"},
                                                      {SSpalten, "SSpalten"},
                                                      {Label9, "Label9"},
                                                      {SZeilen, "SZeilen"},
                                                      {GroupBox2, "GroupBox2"},
                                                      {Label6, "Label6"},
                                                      {SEStufe, "SEStufe"},
                                                      {CBObenVerliert, "CBObenVerliert"},
                                                      {CBTon, "CBTon"},
                                                      {Rueckgabe, "Rueckgabe"}};
    for (const auto& [w, name] : namen) w->setObjectName(name);

    // Laid out for "MS Sans Serif"; its stand-ins can need more room.
    setFixedSize(Nachwachsen(this));

    // The engine is updated before accept ends the modal loop, so the caller of NewGameNeed finds
    // the new level and rule in place.
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        BitBtn1Click();
        accept();
    });
    // Connected to reject, not to BitBtn2Click, so that the button takes the same path as Esc and
    // the close box and the values are restored in one place.
    connect(BitBtn2, &QPushButton::clicked, this, &TFOptionen::reject);
    // clicked, not toggled: a click that brings the box back to its earlier
    // state counts as well, and Cancel restoring the box does not.
    connect(CBObenVerliert, &QCheckBox::clicked, this, &TFOptionen::CBObenVerliertClick);
    connect(SSpalten, &QSpinBox::valueChanged, this, &TFOptionen::SSpaltenChange);
    connect(SZeilen, &QSpinBox::valueChanged, this, &TFOptionen::SZeilenChange);
}

// exec blocks until the dialog closes. Its result is not needed: OK leaves Rueckgabe as the clicks
// made it, and cancelling clears it. Without the clearing at the start, a yes from the last
// showing would be returned again.
bool TFOptionen::NewGameNeed() {
    Rueckgabe->setChecked(false);
    exec();
    return Rueckgabe->isChecked();
}

void TFOptionen::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Noting the values again here would take edits not yet accepted for the old values, and a
    // later cancel could not undo them.
    if (event->spontaneous()) return;  // restored by the window system
    Zentrieren(this);
    FormShow();
}

// The copy that BitBtn2Click puts back; it has to be taken before the user can change anything.
void TFOptionen::FormShow() {
    AltSpalten = static_cast<Ganzzahl>(SSpalten->value());
    AltZeilen = static_cast<Ganzzahl>(SZeilen->value());
    AltStufe = static_cast<Ganzzahl>(SEStufe->value());
    AltTon = CBTon->isChecked();
    AltObenVerliert = CBObenVerliert->isChecked();
}

// The sound is not passed on, as CBTon is itself the setting. The spin box holds the level to
// 1..12, so the cast to eight bits loses nothing. An empty formResize_ is allowed.
void TFOptionen::BitBtn1Click() {
    // A number still being typed counts, clamped like one set.
    SEStufe->interpretText();
    engine_.Stufe = static_cast<std::uint8_t>(SEStufe->value());
    engine_.ObenVerliert = CBObenVerliert->isChecked();
    if (formResize_) formResize_();
}

void TFOptionen::BitBtn2Click() {
    SSpalten->setValue(AltSpalten);
    SZeilen->setValue(AltZeilen);
    SEStufe->setValue(AltStufe);
    CBTon->setChecked(AltTon);
    CBObenVerliert->setChecked(AltObenVerliert);
    // Nothing was accepted, so NewGameNeed must answer no even if the rule was clicked.
    Rueckgabe->setChecked(false);
}

// Never takes the flag back: two clicks leave the rule as it was and still ask for a new game.
void TFOptionen::CBObenVerliertClick() { Rueckgabe->setChecked(true); }

void TFOptionen::SSpaltenChange() {}

void TFOptionen::SZeilenChange() {}

void TFOptionen::reject() {
    // Before the base class closes the dialog, so the old values are back when exec returns.
    BitBtn2Click();
    QDialog::reject();
}

}  // namespace zorvan
