#pragma once

namespace vorne::platform {

// Every command that answers the project copies it twice and writes it as JSON: on a large
// school that is several megabytes made and freed per command. By default the C library hands
// such memory back to the system at once and asks for fresh pages next time, and each fresh
// page costs a fault; on a virtual machine the faults made a 5 ms delete last 50 to 100 ms.
// Called once at start-up, this keeps up to 64 MB of freed memory for the next command.
void keep_freed_memory_for_reuse();

}  // namespace vorne::platform
