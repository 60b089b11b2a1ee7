#include "einstellungen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <optional>
#include <utility>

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

// The file's bytes, when pfad names a regular file (or a link to one) of at
// most GroessteEinstellungsDatei bytes; nullopt for anything else. Only a
// regular file is opened: opening a FIFO would block, a device could do
// anything.
std::optional<std::string> Lies(const std::string& pfad) {
    struct stat st;
    if (stat(pfad.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > GroessteEinstellungsDatei)
        return std::nullopt;
    const int fd = open(pfad.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string inhalt;
    bool gut = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    // The file may grow while it is read: reading stops once it is too large.
    char puffer[65536];
    while (gut) {
        const ssize_t n = read(fd, puffer, sizeof puffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            gut = n == 0;
            break;
        }
        inhalt.append(puffer, static_cast<std::size_t>(n));
        gut = static_cast<long long>(inhalt.size()) <= GroessteEinstellungsDatei;
    }
    close(fd);
    if (!gut) return std::nullopt;
    return inhalt;
}

bool SchreibeAlles(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The folders up to ordner, missing ones made for this user only.
bool Ordner(const std::string& ordner) {
    struct stat st;
    if (stat(ordner.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    const std::size_t schnitt = ordner.find_last_of('/');
    if (schnitt != std::string::npos && schnitt > 0 && !Ordner(ordner.substr(0, schnitt))) return false;
    return mkdir(ordner.c_str(), 0700) == 0 || errno == EEXIST;
}

// A file-size limit raises SIGXFSZ, which would end the program in the
// middle of its close; ignored, the write fails with EFBIG instead.
class OhneGroessenSignal {
public:
    OhneGroessenSignal() {
        struct sigaction ignorieren {};
        ignorieren.sa_handler = SIG_IGN;
        sigemptyset(&ignorieren.sa_mask);
        sigaction(SIGXFSZ, &ignorieren, &alt_);
    }
    ~OhneGroessenSignal() { sigaction(SIGXFSZ, &alt_, nullptr); }
    OhneGroessenSignal(const OhneGroessenSignal&) = delete;
    OhneGroessenSignal& operator=(const OhneGroessenSignal&) = delete;

private:
    struct sigaction alt_ {};
};

// The temporary file of a write beside ziel: named after the file, the
// process, a counter and the clock, so that no other writer picks the name
// and a later write can tell whose it was. The clock's part stays below
// ZeitTeil.
constexpr long long ZeitTeil = 1000000;
std::string TemporaerName(const std::string& ziel, pid_t pid, unsigned zaehler, long long zeit) {
    return ziel + "." + std::to_string(pid) + "-" + std::to_string(zaehler) + "-" + std::to_string(zeit) + ".neu";
}

// A number as TemporaerName writes it, from the front of s: decimal digits
// without a leading zero, at most hoechstens.
std::optional<unsigned long long> Zahl(std::string_view& s, unsigned long long hoechstens) {
    unsigned long long wert = 0;
    std::size_t n = 0;
    for (; n < s.size() && s[n] >= '0' && s[n] <= '9'; ++n) {
        wert = wert * 10 + static_cast<unsigned>(s[n] - '0');
        if (wert > hoechstens) return std::nullopt;
    }
    if (n == 0 || (n > 1 && s[0] == '0')) return std::nullopt;
    s.remove_prefix(n);
    return wert;
}

// The process of a temporary file of the file called datei, when name is
// exactly such a name; nullopt for any other name.
std::optional<pid_t> ProzessVon(std::string_view name, std::string_view datei) {
    if (!name.starts_with(datei) || name.substr(datei.size(), 1) != ".") return std::nullopt;
    name.remove_prefix(datei.size() + 1);
    const auto pid = Zahl(name, INT_MAX);
    if (!pid || *pid == 0 || !name.starts_with('-')) return std::nullopt;
    name.remove_prefix(1);
    if (!Zahl(name, UINT_MAX) || !name.starts_with('-')) return std::nullopt;
    name.remove_prefix(1);
    if (!Zahl(name, ZeitTeil - 1) || name != ".neu") return std::nullopt;
    return static_cast<pid_t>(*pid);
}

// Removes what writes of the file datei in ordner left when their process
// was killed between writing and renaming: regular files of exactly that
// name whose process is gone. A pid in use again keeps its file; links,
// folders and every other name are never touched.
void RaeumeAuf(const std::string& ordner, std::string_view datei) {
    DIR* verzeichnis = opendir(ordner.c_str());
    if (!verzeichnis) return;
    const int fd = dirfd(verzeichnis);
    while (const dirent* eintrag = readdir(verzeichnis)) {
        const auto pid = ProzessVon(eintrag->d_name, datei);
        // EPERM: alive, another user's.
        if (!pid || *pid == getpid() || kill(*pid, 0) == 0 || errno != ESRCH) continue;
        struct stat st;
        if (fstatat(fd, eintrag->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            unlinkat(fd, eintrag->d_name, 0);
    }
    closedir(verzeichnis);
}

// Replaces the file at ziel (no link) with the settings written into its
// old bytes, through a new file in the same folder that is complete and on
// the disk before it is renamed over the old one.
bool Ersetze(const std::string& ziel, const Einstellungen& e) {
    struct stat alt;
    const bool da = lstat(ziel.c_str(), &alt) == 0;
    if (!da && errno != ENOENT) return false;
    if (da && (!S_ISREG(alt.st_mode) || access(ziel.c_str(), W_OK) != 0)) return false;
    std::string vorher;
    if (da) {
        auto gelesen = Lies(ziel);
        if (!gelesen) return false;  // unreadable or too large: its other lines would be lost
        vorher = std::move(*gelesen);
    }
    const std::string neu = EinstellungenEinfuegen(vorher, e);
    // A file this write made too large would never be read again.
    if (static_cast<long long>(neu.size()) > GroessteEinstellungsDatei) return false;

    const std::size_t schnitt = ziel.find_last_of('/');
    const std::string ordner = ziel.substr(0, schnitt == 0 ? 1 : schnitt);
    if (!da && !Ordner(ordner)) return false;
    RaeumeAuf(ordner, std::string_view(ziel).substr(schnitt + 1));

    static std::atomic<unsigned> zaehler{0};
    const auto zeit = std::chrono::steady_clock::now().time_since_epoch().count();
    std::string temporaer;
    int fd = -1;
    for (int versuch = 0; fd < 0 && versuch < 100; ++versuch) {
        temporaer = TemporaerName(ziel, getpid(), zaehler++, zeit % ZeitTeil);
        // 0666 before the umask, as for any new file.
        fd = open(temporaer.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;

    bool gut = true;
    if (da) {
        // The owner first: a change of owner clears the set-id bits of the mode.
        struct stat jetzt;
        gut = fstat(fd, &jetzt) == 0;
        if (gut && (jetzt.st_uid != alt.st_uid || jetzt.st_gid != alt.st_gid))
            gut = fchown(fd, alt.st_uid, alt.st_gid) == 0;
        gut = gut && fchmod(fd, alt.st_mode & 07777) == 0;
    }
    {
        const OhneGroessenSignal ohneSignal;
        gut = gut && SchreibeAlles(fd, neu) && fsync(fd) == 0;
    }
    gut = close(fd) == 0 && gut;
    gut = gut && rename(temporaer.c_str(), ziel.c_str()) == 0;
    if (!gut) {
        unlink(temporaer.c_str());
        return false;
    }
    // The rename itself on the disk; the file is replaced either way.
    const int ordnerFd = open(ordner.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (ordnerFd >= 0) {
        fsync(ordnerFd);
        close(ordnerFd);
    }
    return true;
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
    const auto wert = [&](std::string_view schluessel) { return ini.Wert(Abschnitt, schluessel).value_or(""); };
    Einstellungen e;
    e.Stufe = LiesGanzzahl(wert("Stufe"), e.Stufe);
    e.ObenVerliert = LiesSchalter(wert("ObenVerliert"), e.ObenVerliert);
    e.Ton = LiesSchalter(wert("Ton"), e.Ton);
    e.Autoantwort = LiesSchalter(wert("Autoantwort"), e.Autoantwort);
    return e;
}

Einstellungen LiesEinstellungen(const QString& pfad) {
    if (!QDir::isAbsolutePath(pfad)) return {};
    const auto inhalt = Lies(QFile::encodeName(pfad).toStdString());
    return inhalt ? LiesEinstellungenAusText(*inhalt) : Einstellungen{};
}

std::string EinstellungenEinfuegen(std::string_view text, const Einstellungen& e) {
    const auto zahl = [](long wert) { return std::to_string(wert); };
    return IniText(text).MitWerten(Abschnitt, {{"Spalten", zahl(e.Spalten)},
                                               {"Zeilen", zahl(e.Zeilen)},
                                               {"Stufe", zahl(e.Stufe)},
                                               {"ObenVerliert", zahl(e.ObenVerliert)},
                                               {"Ton", zahl(e.Ton)},
                                               {"Autoantwort", zahl(e.Autoantwort)}});
}

QString SchreibeEinstellungen(const QString& pfad, const Einstellungen& e) {
    const QString fehler = QStringLiteral("Kann nicht nach %1 schreiben.").arg(pfad);
    if (!QDir::isAbsolutePath(pfad)) return fehler;
    std::string ziel = QFile::encodeName(pfad).toStdString();
    struct stat st;
    if (lstat(ziel.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        // Written through to a regular file only; Ersetze checks the kind.
        char echt[PATH_MAX];
        if (!realpath(ziel.c_str(), echt)) return fehler;
        ziel = echt;
    }
    return Ersetze(ziel, e) ? QString() : fehler;
}

}  // namespace zorvan
