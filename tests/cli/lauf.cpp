/*
 * Starts a program as a child process, gathers both of its output streams until they end, and
 * reduces its wait status to an exit status or a problem text. Small text helpers prepare the
 * input and output: one splits a command into arguments, another cuts output into lines, and a
 * third builds on the latter to make outputs comparable across runs. The helpers keep no state
 * between calls.
 */
#include "lauf.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace zorvan::testcli {

// A setup failure returns early with problem set and status still -1, after closing the
// descriptors opened so far.
Lauf Starte(const std::vector<std::string>& argumente, const Steuerung& steuerung) {
    Lauf lauf;
    int ausRohr[2], fehlerRohr[2];
    if (pipe(ausRohr) != 0) {
        lauf.problem = std::string("pipe: ") + std::strerror(errno);
        return lauf;
    }
    std::string terminal;  // the child's end of the pseudo-terminal
    if (steuerung.fehlerAufTerminal) {
        // Standard error on a pseudo-terminal: the parent reads its master.
        fehlerRohr[0] = posix_openpt(O_RDWR | O_NOCTTY);
        // There is no write end to hold here, as the child opens the terminal itself by name; -1
        // makes the later close skip it.
        fehlerRohr[1] = -1;
        if (fehlerRohr[0] < 0 || grantpt(fehlerRohr[0]) != 0 || unlockpt(fehlerRohr[0]) != 0 ||
            ptsname(fehlerRohr[0]) == nullptr) {
            lauf.problem = std::string("pseudo-terminal: ") + std::strerror(errno);
            close(ausRohr[0]);
            close(ausRohr[1]);
            if (fehlerRohr[0] >= 0) close(fehlerRohr[0]);
            return lauf;
        }
        // Copied because ptsname may return a static buffer that a later call overwrites.
        terminal = ptsname(fehlerRohr[0]);
    } else if (pipe(fehlerRohr) != 0) {
        lauf.problem = std::string("pipe: ") + std::strerror(errno);
        close(ausRohr[0]);
        close(ausRohr[1]);
        return lauf;
    }

    posix_spawn_file_actions_t aktionen;
    posix_spawn_file_actions_init(&aktionen);
    posix_spawn_file_actions_adddup2(&aktionen, ausRohr[1], 1);
    if (terminal.empty())
        posix_spawn_file_actions_adddup2(&aktionen, fehlerRohr[1], 2);
    else
        posix_spawn_file_actions_addopen(&aktionen, 2, terminal.c_str(), O_RDWR | O_NOCTTY, 0);
    posix_spawn_file_actions_addclose(&aktionen, ausRohr[0]);
    posix_spawn_file_actions_addclose(&aktionen, fehlerRohr[0]);
    posix_spawn_file_actions_addopen(&aktionen, 0, steuerung.eingabe, O_RDONLY, 0);

    const std::string programm = ZORVAN_CLI;
    // The pointers borrow from programm and argumente, so both must stay unchanged until the
    // spawn; the null pointer ends the list.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(programm.c_str()));
    for (const auto& a : argumente) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int rc = posix_spawn(&pid, programm.c_str(), &aktionen, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&aktionen);
    // The parent must drop its write ends, or the reads below would never reach end of file and
    // the loop would not finish.
    close(ausRohr[1]);
    if (fehlerRohr[1] >= 0) close(fehlerRohr[1]);
    if (rc != 0) {
        // posix_spawn returns its error code, so rc is used here rather than errno.
        lauf.problem = "cannot start " + programm + ": " + std::strerror(rc);
        close(ausRohr[0]);
        close(fehlerRohr[0]);
        return lauf;
    }

    // Read both pipes together so neither can fill up and stall the child.
    pollfd rohre[2] = {{ausRohr[0], POLLIN, 0}, {fehlerRohr[0], POLLIN, 0}};
    std::string* ziele[2] = {&lauf.aus, &lauf.fehler};
    int offen = 2;
    const auto start = std::chrono::steady_clock::now();
    const std::string ctrlCText = steuerung.ctrlCBeiText;
    bool ctrlC = ctrlCText.empty() && steuerung.ctrlCNachMs == 0;  // done or never
    while (offen > 0) {
        if (!ctrlC) {
            const auto ms =
                std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
            const bool text = !ctrlCText.empty() && lauf.fehler.find(ctrlCText) != std::string::npos;
            // Whichever condition holds first sends the one signal. With 1500 ms and no text, it
            // goes out at the first pass at or after 1500 ms.
            if (text || (steuerung.ctrlCNachMs > 0 && ms >= steuerung.ctrlCNachMs)) {
                kill(pid, SIGINT);
                ctrlC = true;
            }
        }
        // With a Ctrl+C to come, wake up now and then to look at the clock.
        if (poll(rohre, 2, ctrlC ? -1 : 20) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int k = 0; k < 2; ++k) {
            // A hangup counts too, since it can arrive without POLLIN and the read must still see
            // the end. poll ignores entries whose descriptor is negative.
            if (rohre[k].fd < 0 || !(rohre[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char puffer[4096];
            const ssize_t n = read(rohre[k].fd, puffer, sizeof puffer);
            if (n > 0) {
                ziele[k]->append(puffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                // A pseudo-terminal's master reads EIO once the child is gone.
                close(rohre[k].fd);
                rohre[k].fd = -1;
                --offen;
            }
        }
    }
    // Something is still open only if poll failed and broke the loop.
    for (auto& r : rohre)
        if (r.fd >= 0) close(r.fd);

    int wstatus = 0;
    while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(wstatus))
        lauf.status = WEXITSTATUS(wstatus);
    else if (WIFSIGNALED(wstatus))
        lauf.problem = "killed by signal " + std::to_string(WTERMSIG(wstatus));
    return lauf;
}

std::vector<std::string> Woerter(const std::string& text) {
    std::vector<std::string> woerter;
    std::size_t anfang = 0;
    while (anfang <= text.size()) {
        const auto leer = text.find(' ', anfang);
        const auto ende = leer == std::string::npos ? text.size() : leer;
        // Runs of spaces yield no empty words: "a  b" gives "a" and "b".
        if (ende > anfang) woerter.push_back(text.substr(anfang, ende - anfang));
        if (leer == std::string::npos) break;
        anfang = leer + 1;
    }
    return woerter;
}

std::vector<std::string> Zeilen(const std::string& text) {
    std::vector<std::string> zeilen;
    std::size_t anfang = 0;
    while (anfang < text.size()) {
        auto ende = text.find('\n', anfang);
        if (ende == std::string::npos) ende = text.size();
        zeilen.push_back(text.substr(anfang, ende - anfang));
        // Skips the line end, so "x\n" is one line, while "a\n\nb" keeps its empty middle line.
        anfang = ende + 1;
    }
    return zeilen;
}

std::string OhneZeit(const std::string& ausgabe) {
    std::string alle;
    bool erste = true;
    for (std::string zeile : Zeilen(ausgabe)) {
        const auto ms = zeile.find(" ms=");
        if (ms != std::string::npos) {
            // Skips the four characters of " ms=", then the digits: "score=1 ms=12 pv=3" loses
            // positions 7 to 12 and becomes "score=1 pv=3".
            auto ende = ms + 4;
            while (ende < zeile.size() && zeile[ende] >= '0' && zeile[ende] <= '9') ++ende;
            zeile.erase(ms, ende - ms);
        }
        // A flag rather than a test for empty text, so an empty first line still gets its
        // separator.
        if (!erste) alle += " | ";
        erste = false;
        alle += zeile;
    }
    return alle;
}

}  // namespace zorvan::testcli
