#pragma once

namespace zentrik {

// Sets up Zentrik's logging once per process: root level INFO, every record
// printed to the console ("LEVEL [logger] message", the attached error on a
// second line, the stack trace apart) and passed to the system log, and Qt's
// own critical messages logged at SEVERE under "QtMessage" after Qt has
// printed them. Later calls do nothing.
void initializeAppLogging();

}  // namespace zentrik
