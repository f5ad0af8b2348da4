#pragma once
// The console loads and drops large grids over and over (every query, every report). glibc gives
// freed heap back to the system at once and then faults every page in again on the next load;
// keeping up to a bounded amount of freed memory for reuse makes repeated loads cost the same per
// row whatever their size.
namespace platform {
void KeepFreedMemoryForReuse();
}
