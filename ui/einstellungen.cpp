#include "einstellungen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

// Debian's SimpleIni header carries its implementation; the file is taken
// as plain bytes.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

namespace zorvan {
namespace {

constexpr const char* Abschnitt = "Optionen";

// Appended as a last, empty section while a file is updated: SimpleIni
// keeps a comment only before a section or key, so comments at the end of
// the file would otherwise be lost. Its line is taken out of the result.
constexpr const char* Endabschnitt = "\x7fzorvan-ende\x7f";
constexpr std::string_view Endmarke = "[\x7fzorvan-ende\x7f]\n";

int Ziffer(char c, int basis) {
    if (c >= '0' && c <= '9') return c - '0';
    if (basis == 16 && c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (basis == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool Zeilenende(char c) { return c == '\n' || c == '\r' || c == '\0'; }

// Windows INI files are case-insensitive (CSimpleIniA compares without
// case); one value per key, the last of a repeated key; no multi-line
// values, so no value can swallow the lines after it.
void Laden(CSimpleIniA& ini, std::string_view text) {
    // SimpleIni skips a section line without its "]" but gives the keys
    // after it a section name that runs over the line end; written back,
    // that name breaks the file further with every write. Such a line is
    // blanked out, so its keys stay in the section before it.
    std::string geladen(text);
    const std::size_t anfang = geladen.starts_with("\xEF\xBB\xBF") ? 3 : 0;  // SimpleIni skips the BOM
    for (std::size_t i = anfang; i < geladen.size(); ++i) {
        if (i > anfang && !Zeilenende(geladen[i - 1])) continue;
        std::size_t k = i;
        while (k < geladen.size() && (geladen[k] == ' ' || geladen[k] == '\t')) ++k;
        if (k == geladen.size() || geladen[k] != '[') continue;
        std::size_t ende = k;
        while (ende < geladen.size() && geladen[ende] != ']' && !Zeilenende(geladen[ende])) ++ende;
        if (ende == geladen.size() || geladen[ende] != ']') std::fill(geladen.begin() + k, geladen.begin() + ende, ' ');
    }
    ini.SetSpaces(false);
    ini.LoadData(geladen.data(), geladen.size());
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

bool LiesSchalter(std::string_view text, bool vorgabe) { return LiesGanzzahl(text, vorgabe ? 1 : 0) != 0; }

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
    // A file that has a section of the marker's name goes without it.
    CSimpleIniA probe;
    Laden(probe, text);
    const bool markieren = probe.GetSectionSize(Endabschnitt) < 0;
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
    // Only a section line can be the marker's: keys and comments never
    // begin with "[".
    auto stelle = markieren ? ergebnis.find(Endmarke) : std::string::npos;
    while (stelle != std::string::npos && stelle > 0 && ergebnis[stelle - 1] != '\n')
        stelle = ergebnis.find(Endmarke, stelle + 1);
    if (stelle == std::string::npos) return ergebnis;
    // Out with the marker line and the blank lines after it. What comes
    // before it ends with the blank lines that separate sections, or with
    // the end comment, which then belongs to the section after it: the file
    // is what SimpleIni writes when it reads it again.
    std::string nachher = ergebnis.substr(stelle + Endmarke.size());
    nachher.erase(0, nachher.find_first_not_of('\n'));
    ergebnis.erase(stelle);
    if (nachher.empty()) {
        ergebnis.erase(ergebnis.find_last_not_of('\n') + 1);
        if (!ergebnis.empty()) ergebnis += '\n';
        return ergebnis;
    }
    return ergebnis + nachher;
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
