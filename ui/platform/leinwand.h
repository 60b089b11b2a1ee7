// The board's paint box: a widget whose canvas draws at once, with the
// drawing rules the board routines are written against (box edges outside
// the shape, outlines inside the box, lines that stop before their end
// point, a 1-pixel pen, no antialiasing).
#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QWidget>

#include <functional>

namespace zorvan {

class TPaintBox : public QWidget {
    Q_OBJECT
public:
    explicit TPaintBox(QWidget* parent = nullptr);

    // --- Canvas ---
    void Stiftfarbe(QColor farbe) { stift_ = farbe; }
    // Setting a fill colour makes the fill solid again.
    void Fuellfarbe(QColor farbe) {
        fuellung_ = farbe;
        hohl_ = false;
    }
    void Hohl() { hohl_ = true; }
    void Rectangle(int links, int oben, int rechts, int unten);
    void Ellipse(int links, int oben, int rechts, int unten);
    void MoveTo(int x, int y) { stiftpunkt_ = {x, y}; }
    void LineTo(int x, int y);
    void Fuellen(QColor farbe);  // the whole canvas

    // Brings what was drawn to the screen now, also when the program then
    // blocks in a sleep (a synchronous repaint, not a queued update).
    void Zeigen();
    // A repaint as the window system asks for it: the area is cleared to
    // the ground colour and OnPaint draws it anew.
    void Neuzeichnen();

    const QImage& Bild() const { return bild_; }

    QColor Grundfarbe{0, 0, 128};
    std::function<void()> OnPaint;
    // A left click, with the horizontal position of the click itself.
    std::function<void(int x)> OnClick;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    // The canvas has the widget's size, also before the widget is shown;
    // true when it was made anew, and so built.
    bool Passend();
    // Clears the canvas to the ground colour and lets OnPaint draw it.
    void Aufbauen();
    void Zeichnen(const std::function<void(class QPainter&)>& was);

    QImage bild_;
    QColor stift_{Qt::black};
    QColor fuellung_{Qt::white};
    bool hohl_ = false;
    QPoint stiftpunkt_;
    bool eigenesZeigen_ = false;
    bool malt_ = false;  // inside Aufbauen
    bool gedrueckt_ = false;
};

}  // namespace zorvan
