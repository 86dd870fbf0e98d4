// What the Linux start-up reads in the saver's command-line tail before and
// after the system's entry runs it: the entry answers a tail it refuses with
// the mode's result alone (-1), so the start-up says why, in one line.
#pragma once

#include <optional>
#include <string>

namespace startup {

// The modes that show a saver window (s, p, l) need a display; the dialogs
// show on the desktop through their view.
bool ShowsASaverWindow(const std::string& tail);
bool ShowsTheFullScreenSaver(const std::string& tail);  // s

// What the entry refuses whatever the display shows: an unknown mode letter
// or option, a preview without a window id. Nullopt for a tail it takes.
std::optional<std::string> TailProblem(const std::string& tail);

// Why a saver mode that the entry refused made no window. origin: where a
// preview's window came from (empty: the tail's own /p).
std::string WhyNoSaverWindow(const std::string& tail, const std::string& origin, const std::string& display);

}  // namespace startup
