/*
 * Finds the opening book from the program's own path and opens it once per process for the callers
 * to share.
 */
#include "eroeffnungsbuch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

#include "buch.h"
#include "einstellungen.h"

namespace zorvan {

namespace {
constexpr const char* Buchname = "buch-7x6.bin";
}

QString Buchpfad(const QString& programmPfad) {
    const QDir ordner = QFileInfo(programmPfad).absoluteDir();
    const QFileInfo marke(ordner.filePath(Installationsmarke));
    // With the marker at ../share/zorvan/installiert, a program in /usr/bin gets the book from
    // /usr/share/zorvan.
    if (marke.isFile()) return marke.absoluteDir().filePath(Buchname);
    return ordner.filePath(Buchname);
}

const loeser::Buch* Eroeffnungsbuch() {
    // The static pointer keeps the first call's outcome, a failure too, so later calls neither
    // retry nor repeat the message.
    static const loeser::Buch* const buch = []() -> const loeser::Buch* {
        static loeser::Buch offen;
        const QString pfad = Buchpfad(QCoreApplication::applicationFilePath());
        if (const auto fehler = offen.Oeffnen(QFile::encodeName(pfad).toStdString())) {
            std::fprintf(stderr, "%s: %s; perfect play is solved without the book\n",
                         qPrintable(QCoreApplication::applicationName()), fehler->c_str());
            return nullptr;
        }
        return &offen;
    }();
    return buch;
}

}  // namespace zorvan
