// A small file read and replaced whole, in POSIX terms: what a program needs
// to keep a file of its own that a user may also edit, link or share with a
// second copy of the program. Knows nothing of what the file holds.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zorvan {

// The bytes of the file at pfad, when it names a regular file (or a link to
// one) of at most hoechstens bytes; nullopt for anything else. Only a
// regular file is opened: opening a FIFO would block, a device could do
// anything.
std::optional<std::string> LiesDatei(const std::string& pfad, long long hoechstens);

// Replaces the file at pfad with neu(its old bytes), or neu("") when it is
// not there yet; missing folders on the way are made for this user only.
// The new file is written and synced beside the old one, with its owner and
// mode, and then renamed over it, so a reader sees the old or the new file
// whole; on any failure the old file stays as it was. A link to a regular
// file is written through; a link to anything else, a FIFO, a device or a
// folder is never written. An old file larger than hoechstens is not
// replaced (its bytes could not be kept), and neither is one whose new
// bytes would be larger. A write also removes the new files that writes
// killed before their rename left beside the file. Returns whether the file
// was replaced. Not for several threads at once: a file-size limit signal
// is ignored while it writes.
bool ErsetzeDatei(const std::string& pfad, long long hoechstens,
                  const std::function<std::string(std::string_view alt)>& neu);

}  // namespace zorvan
