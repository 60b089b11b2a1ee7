// The polite end of the program from outside: SIGTERM, SIGHUP and the
// session manager's end of the session close the main window as the user's
// close does, without asking. A signal only marks an eventfd that the event
// loop watches; the close runs there, never in the signal handler.
#pragma once

#include <QObject>

#include <csignal>
#include <functional>

namespace zorvan {

class HoeflichesEnde : public QObject {
public:
    // `schliessen` runs in the event loop (also a nested one: a modal box's,
    // or a search's message processing) at every such request; it must
    // bear being called again while it is at work.
    explicit HoeflichesEnde(std::function<void()> schliessen);
    ~HoeflichesEnde() override;

protected:
    bool eventFilter(QObject* ziel, QEvent* ereignis) override;

private:
    std::function<void()> schliessen_;
    // What the signals did before; put back at the end.
    struct Signal {
        int nummer;
        struct sigaction vorher {};
        bool gesetzt = false;
    } signale_[2] = {{SIGTERM}, {SIGHUP}};
};

}  // namespace zorvan
