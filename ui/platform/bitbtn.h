// A push button with a glyph of its kind: the glyph 2 pixels from the left
// edge, the caption centred in the room to its right.
#pragma once

#include <QPushButton>

namespace zorvan {

class TBitBtn : public QPushButton {
    Q_OBJECT
public:
    // OK: a green check mark, the default button. Abbrechen: a red cross.
    enum class Art { OK, Abbrechen };

    TBitBtn(Art art, const QString& text, QWidget* parent = nullptr);

    Art Kind() const { return art_; }
    // The glyph as drawn, for the enabled or the disabled state.
    static QPixmap Glyphe(Art art, bool aktiv = true);
    // Where the caption is centred: right of the glyph, the full height.
    QRect Textraum() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Art art_;
};

}  // namespace zorvan
