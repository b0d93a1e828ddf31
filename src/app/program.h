#pragma once

namespace moltrane {

// Builds the machine with its backends, runs start-up, the main loop and shut-down.
int RunProgram(int argc, char** argv);

}  // namespace moltrane
