/*
 * Shows pages from the program's resources in a browser and keeps the buttons and the title in
 * step with it. Clicks drive the browser to the contents page or through its history; its signals
 * come back to enable the history buttons and to rebuild the title after each change of page.
 */
#include "hilfe.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace zorvan {

THilfe::THilfe(QWidget* parent) : QWidget(parent, Qt::Window) {
    Browser = new QTextBrowser(this);
    Browser->setOpenExternalLinks(false);
    Browser->setOpenLinks(true);
    // Page names without a full path are looked up in this resource folder.
    Browser->setSearchPaths({QStringLiteral(":/hilfe")});

    BInhalt = new QPushButton(QStringLiteral("&Inhalt"), this);
    BZurueck = new QPushButton(QStringLiteral("&Zurück"), this);
    BVor = new QPushButton(QStringLiteral("&Vor"), this);
    // The history starts empty, so both start disabled; from here on only the browser's signals
    // switch them.
    BZurueck->setEnabled(false);
    BVor->setEnabled(false);
    connect(BInhalt, &QPushButton::clicked, Browser, [this] { Browser->setSource(Inhaltsseite()); });
    connect(BZurueck, &QPushButton::clicked, Browser, &QTextBrowser::backward);
    connect(BVor, &QPushButton::clicked, Browser, &QTextBrowser::forward);
    connect(Browser, &QTextBrowser::backwardAvailable, BZurueck, &QPushButton::setEnabled);
    connect(Browser, &QTextBrowser::forwardAvailable, BVor, &QPushButton::setEnabled);
    connect(Browser, &QTextBrowser::sourceChanged, this, &THilfe::TitelSetzen);

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(BInhalt);
    knoepfe->addWidget(BZurueck);
    knoepfe->addWidget(BVor);
    knoepfe->addStretch();
    auto* spalte = new QVBoxLayout(this);
    spalte->addLayout(knoepfe);
    spalte->addWidget(Browser);

    resize(640, 560);
    // No page is loaded yet and so no signal has come: this sets the plain title.
    TitelSetzen();
}

void THilfe::TitelSetzen() {
    const QString seite = Browser->documentTitle();
    setWindowTitle(seite.isEmpty() ? QStringLiteral("Zorvan-Hilfe") : QStringLiteral("Zorvan-Hilfe: ") + seite);
}

void THilfe::Inhalt() {
    // A jump to an anchor inside the contents page changes the URL too, so it takes the first
    // branch. Only the bare page is scrolled to its top instead of being set again.
    if (Browser->source() != Inhaltsseite())
        Browser->setSource(Inhaltsseite());
    else
        Browser->verticalScrollBar()->setValue(0);
    show();
    // show() alone leaves a minimized window minimized.
    if (isMinimized()) showNormal();
    raise();
    activateWindow();
}

void THilfe::Schliessen() { close(); }

void THilfe::keyPressEvent(QKeyEvent* ereignis) {
    if (ereignis->key() == Qt::Key_Escape && ereignis->modifiers() == Qt::NoModifier)
        close();
    else
        QWidget::keyPressEvent(ereignis);
}

}  // namespace zorvan
