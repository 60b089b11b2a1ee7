#include "einstellungen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

// Debian's SimpleIni header carries its implementation; the file is taken
// as plain bytes.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

namespace zorvan {
namespace {

constexpr const char* Abschnitt = "Optionen";

// Appended as a last section while a file is updated: SimpleIni keeps a
// comment only before a section or key, so comments at the end of the file
// would otherwise be lost. The line is taken out of the result again.
constexpr std::string_view Endmarke = "[\x7fzorvan-ende\x7f]\n";

int Ziffer(char c, int basis) {
    if (c >= '0' && c <= '9') return c - '0';
    if (basis == 16 && c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (basis == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Windows INI files are case-insensitive (CSimpleIniA compares without
// case); one value per key, the last of a repeated key; no multi-line
// values, so no value can swallow the lines after it.
void Laden(CSimpleIniA& ini, std::string_view text) {
    ini.SetSpaces(false);
    ini.LoadData(text.data(), text.size());
}

bool Lesbar(const QString& pfad, QByteArray& inhalt) {
    // Only a regular file (or a link to one): a directory, a dangling link
    // or a pipe in its place reads as no file, and opening a pipe would
    // block.
    if (!QFileInfo(pfad).isFile()) return false;
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly)) return false;
    inhalt = datei.readAll();
    return true;
}

}  // namespace

std::int32_t LiesGanzzahl(std::string_view text, std::int32_t vorgabe) {
    // Leading spaces are allowed, as the integer conversion of the Windows
    // builds allowed them; values from the file arrive trimmed anyway.
    // Anything after the digits, a trailing space too, is no number.
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    int basis = 10;
    bool negativ = false;
    if (text.starts_with('$')) {
        basis = 16;
        text.remove_prefix(1);
    } else if (text.starts_with("0x") || text.starts_with("0X")) {
        basis = 16;
        text.remove_prefix(2);
    } else if (text.starts_with('+') || text.starts_with('-')) {
        negativ = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return vorgabe;

    const std::int64_t grenze = negativ ? std::int64_t{1} << 31 : (std::int64_t{1} << 31) - 1;
    std::int64_t wert = 0;
    for (char c : text) {
        const int ziffer = Ziffer(c, basis);
        if (ziffer < 0) return vorgabe;
        wert = wert * basis + ziffer;
        if (wert > grenze) return vorgabe;
    }
    return static_cast<std::int32_t>(negativ ? -wert : wert);
}

bool LiesSchalter(std::string_view text, bool vorgabe) {
    return LiesGanzzahl(text, vorgabe ? 1 : 0) != 0;
}

QString EinstellungsDatei(const QString& programmPfad) {
    const QFileInfo programm(programmPfad);
    const QString name = programm.completeBaseName() + ".Ini";
    const QString ordner = programm.absolutePath();
    if (QFileInfo(ordner).isWritable()) return QDir(ordner).filePath(name);
    // An installed program: the user's configuration folder.
    const QString konfiguration = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(konfiguration).filePath(QStringLiteral("zorvan/") + name);
}

Einstellungen LiesEinstellungenAusText(std::string_view text) {
    CSimpleIniA ini;
    Laden(ini, text);
    const auto wert = [&](const char* schluessel) -> std::string_view {
        const char* v = ini.GetValue(Abschnitt, schluessel);
        return v ? v : "";
    };
    Einstellungen e;
    e.Stufe = LiesGanzzahl(wert("Stufe"), e.Stufe);
    e.ObenVerliert = LiesSchalter(wert("ObenVerliert"), e.ObenVerliert);
    e.Ton = LiesSchalter(wert("Ton"), e.Ton);
    e.Autoantwort = LiesSchalter(wert("Autoantwort"), e.Autoantwort);
    return e;
}

Einstellungen LiesEinstellungen(const QString& pfad) {
    QByteArray inhalt;
    if (!Lesbar(pfad, inhalt)) return {};
    return LiesEinstellungenAusText(std::string_view(inhalt.constData(), inhalt.size()));
}

std::string EinstellungenEinfuegen(std::string_view text, const Einstellungen& e) {
    // A file that already holds the marker line goes without it.
    const bool markieren = text.find(Endmarke) == std::string_view::npos;
    std::string geladen(text);
    if (markieren) {
        geladen += '\n';
        geladen += Endmarke;
    }
    CSimpleIniA ini;
    Laden(ini, geladen);

    const auto setze = [&](const char* schluessel, long wert) {
        ini.SetValue(Abschnitt, schluessel, std::to_string(wert).c_str());
    };
    setze("Spalten", e.Spalten);
    setze("Zeilen", e.Zeilen);
    setze("Stufe", e.Stufe);
    setze("ObenVerliert", e.ObenVerliert ? 1 : 0);
    setze("Ton", e.Ton ? 1 : 0);
    setze("Autoantwort", e.Autoantwort ? 1 : 0);

    std::string ergebnis;
    ini.Save(ergebnis, false);
    if (markieren) {
        const auto stelle = ergebnis.find(Endmarke);
        if (stelle != std::string::npos) {
            ergebnis.erase(stelle, Endmarke.size());
            // First in the file it carries no comment, only the blank
            // lines SimpleIni puts before the next section.
            if (stelle == 0) ergebnis.erase(0, ergebnis.find_first_not_of('\n'));
        }
    }
    return ergebnis;
}

QString SchreibeEinstellungen(const QString& pfad, const Einstellungen& e) {
    const QString fehler = QStringLiteral("Kann nicht nach %1 schreiben.").arg(pfad);

    // A file that is there but cannot be read is not overwritten: its
    // other sections would be lost.
    QByteArray alt;
    if (QFileInfo(pfad).isFile() && !Lesbar(pfad, alt)) return fehler;
    const std::string neu = EinstellungenEinfuegen(std::string_view(alt.constData(), alt.size()), e);

    QDir().mkpath(QFileInfo(pfad).absolutePath());
    QSaveFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly)) return fehler;
    // A full disk shows only as a short write: QSaveFile would commit the
    // truncated file. Not committed, the temporary file is removed and the
    // old file stays as it was.
    const auto laenge = static_cast<qint64>(neu.size());
    if (datei.write(neu.data(), laenge) != laenge || !datei.commit()) return fehler;
    return {};
}

}  // namespace zorvan
