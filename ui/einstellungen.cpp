#include "einstellungen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <utility>
#include <vector>

#include "ersetzen.h"
#include "inidatei.h"

#ifndef ZORVAN_INSTALLATIONSMARKE
#define ZORVAN_INSTALLATIONSMARKE "../share/zorvan/installiert"
#endif

namespace zorvan {

const char* const Installationsmarke = ZORVAN_INSTALLATIONSMARKE;

namespace {

constexpr std::string_view Abschnitt = "Optionen";

int Ziffer(char c, int basis) {
    if (c >= '0' && c <= '9') return c - '0';
    if (basis == 16 && c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (basis == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The user's folder for settings, or an empty string.
QString Konfigurationsordner() {
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (QDir::isAbsolutePath(xdg)) return QDir::cleanPath(xdg);
    const QString heim = qEnvironmentVariable("HOME");
    if (QDir::isAbsolutePath(heim)) return QDir::cleanPath(heim + "/.config");
    return {};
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
    const bool installiert = QFileInfo(QDir(ordner).filePath(Installationsmarke)).isFile();
    if (!installiert && QFileInfo(ordner).isWritable()) return QDir(ordner).filePath(name);
    const QString konfiguration = Konfigurationsordner();
    if (konfiguration.isEmpty()) return "$XDG_CONFIG_HOME/zorvan/" + name;
    return konfiguration + "/zorvan/" + name;
}

Einstellungen LiesEinstellungenAusText(std::string_view text) {
    const IniText ini(text);
    Einstellungen e;
    for (const Schluessel& k : AlleSchluessel)
        if (k.gelesen) k.Setze(e, LiesGanzzahl(ini.Wert(Abschnitt, k.name).value_or(""), k.Wert(e)));
    return e;
}

Einstellungen LiesEinstellungen(const QString& pfad) {
    if (!QDir::isAbsolutePath(pfad)) return {};
    const auto inhalt = LiesDatei(QFile::encodeName(pfad).toStdString(), GroessteEinstellungsDatei);
    return inhalt ? LiesEinstellungenAusText(*inhalt) : Einstellungen{};
}

std::string EinstellungenEinfuegen(std::string_view text, const Einstellungen& e) {
    std::vector<std::pair<std::string_view, std::string>> werte;
    for (const Schluessel& k : AlleSchluessel) werte.emplace_back(k.name, std::to_string(k.Wert(e)));
    return IniText(text).MitWerten(Abschnitt, werte);
}

QString SchreibeEinstellungen(const QString& pfad, const Einstellungen& e) {
    const QString fehler = QStringLiteral("Kann nicht nach %1 schreiben.").arg(pfad);
    if (!QDir::isAbsolutePath(pfad)) return fehler;
    const bool ersetzt = ErsetzeDatei(QFile::encodeName(pfad).toStdString(), GroessteEinstellungsDatei,
                                      [&](std::string_view alt) { return EinstellungenEinfuegen(alt, e); });
    return ersetzt ? QString() : fehler;
}

}  // namespace zorvan
