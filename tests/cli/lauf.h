// Runs the built zorvan-cli as a child process and collects what it says.
#pragma once

#include <string>
#include <vector>

namespace zorvan::testcli {

struct Lauf {
    int status = -1;      // exit status; -1 when it did not exit normally
    std::string aus;      // standard output
    std::string fehler;   // standard error
    std::string problem;  // why it could not be run, if so
};

// How a run is watched, for the tests of Ctrl+C and the status line.
struct Steuerung {
    bool fehlerAufTerminal = false;     // standard error on a pseudo-terminal
    const char* ctrlCBeiText = "";      // press Ctrl+C once standard error shows this
    int ctrlCNachMs = 0;                // or after so many milliseconds (0: never)
    const char* eingabe = "/dev/null";  // the file on standard input
};

// Runs ZORVAN_CLI with these arguments (no shell involved).
Lauf Starte(const std::vector<std::string>& argumente, const Steuerung& steuerung = {});

// Splits on single spaces into arguments.
std::vector<std::string> Woerter(const std::string& text);

// The lines of a text, without their line ends.
std::vector<std::string> Zeilen(const std::string& text);

// The output lines with their " ms=<n>" field removed (timings differ from
// run to run), joined by " | ".
std::string OhneZeit(const std::string& ausgabe);

}  // namespace zorvan::testcli
