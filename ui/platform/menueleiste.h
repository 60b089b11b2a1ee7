// The menu bar, with the keyboard as the player expects it of a desktop.
#pragma once

#include <QMenuBar>

namespace zorvan {

// In the bar's keyboard mode (after Alt alone) the letter of an item
// without a menu, such as "S&top", chooses it, as the letter of a menu opens
// that menu. QMenuBar alone only highlights such an item at its letter and
// waits for Return.
class TMenueleiste : public QMenuBar {
    Q_OBJECT
public:
    using QMenuBar::QMenuBar;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

}  // namespace zorvan
