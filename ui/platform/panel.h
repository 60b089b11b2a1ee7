// A panel: a plain area in one colour with up to two 1-pixel bevels.
#pragma once

#include <QWidget>

namespace zorvan {

class TPanel : public QWidget {
    Q_OBJECT
public:
    enum class Kante { Keine, Erhaben, Vertieft };

    explicit TPanel(QWidget* parent = nullptr, Kante aussen = Kante::Keine, Kante innen = Kante::Keine);
    void Farbe(QColor farbe);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Kante aussen_, innen_;
};

}  // namespace zorvan
