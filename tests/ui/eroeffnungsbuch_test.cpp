// Where the game finds its opening book, and that the build's copy is the
// book of the board the game starts on.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "buch.h"
#include "einstellungen.h"
#include "eroeffnungsbuch.h"
#include "loeser.h"

namespace zorvan {
namespace {

TEST(OpeningBook, BesideTheProgramOrInAnInstalledProgramsDataFolder) {
    QTemporaryDir wurzel;
    ASSERT_TRUE(wurzel.isValid());
    QDir(wurzel.path()).mkpath("bin");
    const QString programm = wurzel.filePath("bin/kolm32");
    // A build's folder: no marker.
    EXPECT_EQ(Buchpfad(programm), wurzel.filePath("bin/buch-7x6.bin"));

    const QString marke = QDir(wurzel.filePath("bin")).filePath(Installationsmarke);
    QDir().mkpath(QFileInfo(marke).absolutePath());
    QFile datei(marke);
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
    datei.close();
    EXPECT_EQ(QDir::cleanPath(Buchpfad(programm)),
              QDir::cleanPath(QFileInfo(marke).absoluteDir().filePath("buch-7x6.bin")));
}

TEST(OpeningBook, TheBuildsCopyOpensAndAnswersTheEmptyBoard) {
    const loeser::Buch* buch = Eroeffnungsbuch();
    ASSERT_NE(buch, nullptr) << "no book beside " << qPrintable(QCoreApplication::applicationFilePath());
    EXPECT_TRUE(buch->Fuer(7, 6, false));
    // The first player wins the empty board with the 41st stone.
    EXPECT_EQ(buch->Punkte(loeser::Stellung{}), 1);
}

}  // namespace
}  // namespace zorvan
