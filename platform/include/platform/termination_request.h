#pragma once

namespace tallisk {

// On SIGTERM, SIGINT or SIGHUP, quits as Quit does (status 0). Needs the application object.
void end_on_termination_request();

}  // namespace tallisk
