// Termination requests (SIGTERM, SIGINT, SIGHUP) end a run the ordinary way: the frame under
// way finishes, the run's own finish saves and reports, and the exit status is 128 + the
// signal, as the shell reports a process the signal ended.
#pragma once

namespace engine {

// Installs the handlers. Call before anything is written, so that no request finds the
// default action (a silent death) in place. SDL keeps handlers it finds installed.
void catch_stop_requests();
// The signal that asked the run to stop, or 0.
int stop_request();
// "TERM", "INT" or "HUP".
const char* signal_name(int sig);

}  // namespace engine
