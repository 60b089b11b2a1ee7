// The options dialog's controls as the player expects them of the desktop.
#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QSpinBox>

namespace zorvan {

// A numeric spin edit whose typed value is clamped to its bounds, like one
// set from the program: 13 in a box of 1..12 gives 12, 0 and -3 give 1.
// QSpinBox alone refuses the keystrokes that leave the bounds, so 13 would
// be typed as 1 and 0 not at all.
class TSpinEdit : public QSpinBox {
    Q_OBJECT
public:
    using QSpinBox::QSpinBox;

protected:
    // Any whole number may be typed; one beyond the bounds is intermediate,
    // and fixup clamps it when Enter is pressed or the box loses focus.
    QValidator::State validate(QString& text, int& pos) const override;
    void fixup(QString& text) const override;
};

// A check box that toggles on a click anywhere in its box, not only on the
// mark and the caption's text.
class TCheckBox : public QCheckBox {
    Q_OBJECT
public:
    using QCheckBox::QCheckBox;

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

// A group box whose frame's top line runs through the middle of its
// caption, so that controls placed just below the caption sit inside the
// frame (the desktop's style puts the caption above a frame that starts
// lower down). The caption gets the room its font needs.
class TGroupBox : public QGroupBox {
    Q_OBJECT
public:
    using QGroupBox::QGroupBox;

    // Where the caption is drawn, 9 pixels from the left edge.
    QRect Titelraum() const;

protected:
    void paintEvent(QPaintEvent*) override;
};

}  // namespace zorvan
