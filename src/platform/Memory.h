#pragma once
// The C library's heap set up for the console's work, once at the program's start (and in the
// benchmarks, so that they measure what the console does):
//   - The console loads and drops large grids over and over (every query, every report). glibc
//     gives freed heap back to the system at once and then faults every page in again on the next
//     load; keeping up to a bounded amount of freed memory for reuse makes repeated loads cost the
//     same per row whatever their size.
//   - Qt's PDF engine (PDF files, and printing through CUPS) takes and frees buffers of megabytes
//     for every page it writes; unless the heap keeps a pad at its top, the memory goes back to
//     the system and is faulted in again page after page, which takes about half the time of a
//     document of hundreds of pages.
// Nothing else changes.
namespace platform {
void SetUpHeap();
}
