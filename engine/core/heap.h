// The process heap's shape at start-up. A fresh process's first level writes some 3 MB of heap
// for the first time; in pages of 4 KiB that is most of its page faults (about 2.4 us each here).
// Where the system offers huge pages on request (Linux's transparent huge pages set to
// "madvise"), the heap's growth is asked for in them: a 2 MiB page is one fault.
#pragma once

namespace eng {

// Call first thing in main, once, before the program has allocated much. The heap then takes
// address space 16 MiB at a time (pages come only as they are written), and the heap's first
// such step starts on a huge page's boundary, advised for huge pages. Returns whether that advice
// was taken; false with another C library, a heap of another allocator (a sanitizer's), or no
// huge pages in the kernel, where the heap stays as it was.
bool prepareHeap();

}  // namespace eng
