// The options dialog: level, top-row rule and sound; shows the board size.
// It lives for the whole run, and its check box CBTon is the sound setting.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLabel>

#include <functional>

#include "bitbtn.h"
#include "engine.h"
#include "steuerelemente.h"

namespace zorvan {

class TFOptionen : public QDialog {
    Q_OBJECT
public:
    // formResize lays the main window's board out after OK.
    TFOptionen(Engine& engine, std::function<void()> formResize, QWidget* parent = nullptr);

    // Shows the dialog modally; true when the accepted changes need a new
    // game (the top-row rule was clicked).
    bool NewGameNeed();

    TBitBtn* BitBtn1;  // OK
    TBitBtn* BitBtn2;  // Cancel
    TGroupBox* GroupBox1;
    QLabel* Label3;
    TSpinEdit* SSpalten;
    QLabel* Label9;
    TSpinEdit* SZeilen;
    TGroupBox* GroupBox2;
    QLabel* Label6;
    TSpinEdit* SEStufe;
    QCheckBox* CBObenVerliert;
    QCheckBox* CBTon;
    QCheckBox* Rueckgabe;  // the answer of NewGameNeed; never visible

    void FormShow();
    void BitBtn1Click();
    void BitBtn2Click();
    void CBObenVerliertClick();
    void SSpaltenChange();
    void SZeilenChange();

    // Esc, the Cancel button and the close box all cancel.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    Engine& engine_;
    std::function<void()> formResize_;

    Ganzzahl AltSpalten = 0;
    Ganzzahl AltZeilen = 0;
    Ganzzahl AltStufe = 0;
    bool AltTon = false;
    bool AltObenVerliert = false;
};

}  // namespace zorvan
