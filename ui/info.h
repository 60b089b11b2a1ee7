// The About box, shown modally by "In&fo".
#pragma once

#include <QDialog>

class QLabel;

namespace zorvan {

class TBitBtn;
class TPanel;

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    TPanel* Panel1;
    QLabel* ProgramIcon;
    QLabel* ProductName;
    QLabel* Ausgabe;            // edition
    QLabel *Rechte1, *Rechte2;  // rights
    QLabel* Dank;               // credits
    QLabel* Hinweis;            // notice
    QLabel *Kontakt1, *Kontakt2, *Kontakt3;
    TBitBtn* OKButton;

protected:
    void showEvent(QShowEvent*) override;
};

// The box's picture: a board of 7 columns and 5 rows, red and blue stones
// on white cells, 78 x 56 pixels.
QPixmap Spielbild();

}  // namespace zorvan
