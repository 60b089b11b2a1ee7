// The commands of zorvan-cli. Each returns the exit status: 0 done, 2 bad
// input (the one error line is already written), 1 any other failure.
#pragma once

#include <atomic>
#include <string>

#include "befehlszeile.h"

namespace zorvan::cli {

int Eval(const Optionen& o);
int Search(const Optionen& o);
int Selfplay(const Optionen& o);
int Values(const Optionen& o);
int Bench(const Optionen& o);
// In loesen.cpp: the exact solver.
int Solve(const Optionen& o);
// In buchbefehl.cpp: making and checking the opening book.
int Book(const Optionen& o);

// Set by the first Ctrl+C once CtrlCStopptLoeser has run, for the solver to
// stop at; a lock-free atomic may be stored from a signal handler. The
// handler runs once, so a second Ctrl+C ends the program the usual way.
extern std::atomic<bool> gestoppt;
void CtrlCStopptLoeser();

// Writes "zorvan-cli: <text>" as one line to standard error.
void Melde(const std::string& text);

}  // namespace zorvan::cli
