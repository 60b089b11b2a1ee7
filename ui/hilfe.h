// The help window: the help document shipped inside the program, in a
// browser window of our own with working links.
#pragma once

#include <QUrl>
#include <QWidget>

class QPushButton;
class QTextBrowser;

namespace zorvan {

class THilfe : public QWidget {
    Q_OBJECT
public:
    explicit THilfe(QWidget* parent = nullptr);

    QTextBrowser* Browser;
    QPushButton *BInhalt, *BZurueck, *BVor;

    // Shows the window at the contents page, in front.
    void Inhalt();
    // The program needs no more help: the window closes if it is open.
    void Schliessen();

    static QUrl Inhaltsseite() { return QUrl(QStringLiteral("qrc:/hilfe/inhalt.html")); }

protected:
    // Esc closes the window, as it does the program's other windows.
    void keyPressEvent(QKeyEvent* ereignis) override;

private:
    void TitelSetzen();
};

}  // namespace zorvan
