// A window no larger than the largest screen. Qt keeps a backing store of a
// window's whole size and the board a canvas of its own, so a window that
// the window system makes far larger than any screen (an X window may be
// 32767 pixels on a side) would hold gigabytes and take seconds to paint.
#pragma once

#include <QSize>

class QWidget;

namespace zorvan {

// The width of the widest and the height of the tallest screen; unbounded
// without a screen.
QSize GroessterSchirm();

// Keeps the top-level window `fenster` within GroessterSchirm(): its
// maximum size follows the screens as they come, go and change, and a size
// set from outside beyond it (by a window system that ignores the maximum)
// is taken back at once.
void AnSchirmeBinden(QWidget* fenster);

}  // namespace zorvan
