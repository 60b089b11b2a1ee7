// The help document and its window.
#include <gtest/gtest.h>

#include "drucken.h"

#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>

#include <set>

#include "hilfe.h"

namespace zorvan {
namespace {

// Tests the help pages in the Qt resources, both inside the THilfe window and loaded directly into
// a QTextBrowser. The window tests open, navigate and close a THilfe through its own methods and
// the Esc key. The link test takes its pages from Seiten, has Verweise collect the links and
// anchor names of each, and resolves every link against the page it stands on. The remaining tests
// compare the pages' plain text with the wording the program uses, so a renamed command or message
// has to change in the help and here together.
QStringList Seiten() {
    QStringList seiten;
    // entryList returns bare file names. The qrc prefix gives them the form setSource takes and
    // resolved links have, so the link test can compare them as strings.
    for (const QString& name : QDir(":/hilfe").entryList({"*.html"}, QDir::Files)) seiten << "qrc:/hilfe/" + name;
    return seiten;
}

// Links and anchor names of the page the browser shows, as Qt read them.
void Verweise(const QTextDocument& d, QStringList* links, std::set<QString>* anker) {
    // Both results are added to, not cleared, so callers pass empty containers.
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            // A fragment is a run of text in one character format, so a link with mixed formatting
            // is listed once per run.
            const QTextCharFormat f = it.fragment().charFormat();
            // A named anchor without a target also counts as an anchor in Qt, hence the second
            // check.
            if (f.isAnchor() && !f.anchorHref().isEmpty()) *links << f.anchorHref();
            for (const QString& n : f.anchorNames()) anker->insert(n);
        }
}

TEST(HelpWindow, InhaltOpensTheContentsAndSchliessenClosesIt) {
    THilfe h;
    h.Schliessen();  // never opened: nothing happens
    EXPECT_FALSE(h.isVisible());
    h.Inhalt();
    EXPECT_TRUE(h.isVisible());
    EXPECT_EQ(h.Browser->source(), THilfe::Inhaltsseite());
    EXPECT_EQ(h.Browser->documentTitle(), "Inhalt");
    EXPECT_TRUE(h.windowTitle().contains("Hilfe"));

    // Leaving the contents creates a history to go back in. Inhalt must then return to the
    // contents although the window is already open.
    h.Browser->setSource(QUrl("qrc:/hilfe/menue.html#stop"));
    EXPECT_TRUE(h.BZurueck->isEnabled());
    h.Inhalt();
    EXPECT_EQ(h.Browser->source(), THilfe::Inhaltsseite());
    h.Schliessen();
    EXPECT_FALSE(h.isVisible());
    // The window lives on the stack and is opened again below, so closing may only hide it.
    EXPECT_FALSE(h.testAttribute(Qt::WA_DeleteOnClose));
    h.Inhalt();  // and opens again
    EXPECT_TRUE(h.isVisible());
    h.Schliessen();
}

TEST(HelpWindow, EscClosesIt) {
    THilfe h;
    h.Inhalt();
    // The key goes to the browser inside the window, so Esc has to work from there too.
    QTest::keyClick(h.Browser, Qt::Key_Escape);
    EXPECT_FALSE(h.isVisible());
    h.Inhalt();
    QTest::keyClick(h.Browser, Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_TRUE(h.isVisible()) << "only Esc itself";
    h.Schliessen();
}

TEST(HelpWindow, EveryLinkLeadsToAPageAndAnchorThatExist) {
    const QStringList seiten = Seiten();
    // With an empty list the loops below would pass without checking anything.
    ASSERT_GE(seiten.size(), 5);
    QTextBrowser browser;
    std::set<QString> erreicht;
    for (const QString& seite : seiten) {
        SCOPED_TRACE(seite.toStdString());
        browser.setSource(QUrl(seite));
        EXPECT_FALSE(browser.documentTitle().isEmpty());
        QStringList links;
        std::set<QString> anker;
        Verweise(*browser.document(), &links, &anker);
        // Only links on the contents page count as reached. The fragment is cut off, so
        // menue.html#stop counts as qrc:/hilfe/menue.html.
        if (seite.endsWith("inhalt.html"))
            for (const QString& l : links)
                erreicht.insert(QUrl(seite).resolved(QUrl(l)).adjusted(QUrl::RemoveFragment).toString());
        for (const QString& l : links) {
            SCOPED_TRACE(l.toStdString());
            // A relative link takes the folder of its page, and a bare #stop stays on the same
            // page.
            const QUrl ziel = QUrl(seite).resolved(QUrl(l));
            EXPECT_EQ(ziel.scheme(), "qrc");
            // The path is /hilfe/menue.html, for example; the colon in front makes it a resource
            // name that QFile understands.
            EXPECT_TRUE(QFile::exists(":" + ziel.path()));
            if (!ziel.fragment().isEmpty()) {
                // The target is loaded into a browser of its own, because its anchors can only be
                // read from its own document.
                QTextBrowser dort;
                dort.setSource(ziel.adjusted(QUrl::RemoveFragment));
                QStringList egal;
                std::set<QString> zielanker;
                Verweise(*dort.document(), &egal, &zielanker);
                EXPECT_TRUE(zielanker.count(ziel.fragment())) << "no anchor " << ziel.fragment().toStdString();
            }
        }
    }
    // The contents lead to every page.
    for (const QString& seite : seiten)
        if (!seite.endsWith("inhalt.html")) {
            EXPECT_TRUE(erreicht.count(seite)) << seite.toStdString();
        }
}

TEST(HelpWindow, ExplainsEveryMenuItemButtonAndShortcut) {
    QTextBrowser b;
    b.setSource(QUrl("qrc:/hilfe/menue.html"));
    const QString text = b.toPlainText();
    const char* eintraege[] = {"Neu",           "Speichern",  "Laden",           "Rechne",
                               "Zug vor",       "Zug zurück", "Gehe zu Zug",     "Computer-Computer",
                               "Beenden",       "Optionen",   "Analyse Fenster", "7 x 6 Feld",
                               "7 x 7 Feld",    "9 x 8 Feld", "Autoantwort",     "Inhalt",
                               "Info",          "Stop",       "Neues Spiel",     "F2",
                               "Strg+R",        "Strg+V",     "Strg+Z",          "Strg+G",
                               "Alt+F4",        "Strg+O",     "Strg+A",          "Du gibst auf?",
                               "Spiel beenden?"};
    // The entries contain umlauts, as in Zug zurück, so they are decoded as UTF-8.
    for (const char* e : eintraege) EXPECT_TRUE(text.contains(QString::fromUtf8(e))) << e;

    b.setSource(QUrl("qrc:/hilfe/spielen.html"));
    EXPECT_TRUE(b.toPlainText().contains("Oben verliert"));
    b.setSource(QUrl("qrc:/hilfe/programme.html"));
    for (const char* e : {"kolm32.Ini", "kolm.Ini", "$XDG_CONFIG_HOME/zorvan/", "~/.config/zorvan/"})
        EXPECT_TRUE(b.toPlainText().contains(e)) << e;
}

// What the caption and the one error message of the program say.
TEST(HelpWindow, ExplainsTheCaptionAndTheSettingsError) {
    QTextBrowser b;
    b.setSource(QUrl("qrc:/hilfe/spielen.html"));
    const QString text = b.toPlainText();
    const char* titel[] = {"Rot ist am Zug",   "Gelb ist am Zug",   "der Computer rechnet für Rot", "Rot zieht",
                           "Rot hat gewonnen", "Gelb hat gewonnen", "Gelb hat gewonnen (Rot oben)", "unentschieden"};
    for (const char* t : titel) EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t;

    b.setSource(QUrl("qrc:/hilfe/programme.html"));
    const QString programme = b.toPlainText();
    // Pfad stands where the real message has the path of the settings file; start_test.cpp checks
    // that message.
    EXPECT_TRUE(programme.contains("„Kann nicht nach Pfad schreiben.“")) << programme.toStdString();
}

}  // namespace
}  // namespace zorvan
