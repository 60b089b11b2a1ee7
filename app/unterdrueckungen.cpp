// The sanitizers' suppressions, built into the programs and tests of the
// sanitizer builds, so that they run clean without LSAN_OPTIONS or
// TSAN_OPTIONS, run directly as under ctest. They name system libraries
// only: a report on our own code still fails the run. Compiled into sanitizer
// builds only.

extern "C" {

// LeakSanitizer (AddressSanitizer build): libdbus keeps one buffer (1,032
// bytes) that it never frees; Qt's desktop integration opens the session bus
// on a real display. On Wayland, libwayland-client keeps the proxies that
// Qt's Wayland client leaves at exit (about 1 KB). Not ours to mend.
const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\nleak:libwayland-client.so\n"; }
// Without the table of suppressions used, which would follow every clean run.
const char* __lsan_default_options() { return "print_suppressions=0"; }

// ThreadSanitizer: Qt and the X libraries are not built with it. Qt's event
// queue locks with a mutex of its own that the sanitizer does not see, so
// the event a worker posts and the window's thread delivers and frees would
// look unsynchronised: what Qt calls is left out. Nor does it see how an X
// event that libxcb makes on Qt's reader thread reaches the window's thread,
// which frees it: races with a frame in an X library are left out. None of
// them calls our code, so a race between our own threads has no such frame
// (Qt's xcb platform does call ours, and is not named). Our data crosses
// threads only under std::mutex and through std::atomic, which the
// sanitizer sees. Leaving out the X libraries' calls as Qt's would hide
// their locks and bring false reports elsewhere. GLib's main loop wakes a
// thread through an eventfd that another thread made, which the sanitizer
// sees as a race on the descriptor: GLib's calls are left out too. A "race:"
// rule instead would hide every race of ours in an event handler, for GLib
// dispatches them.
const char* __tsan_default_suppressions() {
    return "called_from_lib:libQt6Core.so\n"
           "called_from_lib:libglib-2.0.so\n"
           "called_from_lib:libQt6Gui.so\n"
           "called_from_lib:libQt6Widgets.so\n"
           "race:libxcb.so\n"
           "race:libX11.so\n"
           "race:libXrender.so\n";
}
}
