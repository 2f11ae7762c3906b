#pragma once
// Ending the program at once: no close prompt, no saving, no settings save.
#include <functional>

namespace editing {

// Ends the process now, running none of the close path.
void terminateProgram();

// Tests install a function that records the call instead; an empty one
// restores the real termination.
void setTerminateFunction(std::function<void()> terminate);

} // namespace editing
