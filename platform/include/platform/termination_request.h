#pragma once

namespace tallisk {

// Ends the program as Quit does when it is asked to by a signal: SIGTERM (the session ending,
// `kill`), SIGINT (Ctrl+C in a terminal) or SIGHUP (the terminal going away). The windows
// close and the program exits with status 0. Needs the application object.
void end_on_termination_request();

}  // namespace tallisk
