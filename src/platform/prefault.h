// Getting memory ready before it is written. The first write to each page of fresh memory
// traps into the system; a second thread can take those traps ahead of the one that fills
// the memory, without touching the contents.
#pragma once

#include <cstddef>

namespace morvane {

// Makes the pages of [memory, memory + bytes) present and writable, leaving their contents
// as they are, so it is safe while another thread writes there. Does nothing where the
// system cannot do this.
void prefault_for_writing(void* memory, std::size_t bytes);

// Asks for large pages for [memory, memory + bytes), before it is first touched: tables of
// hundreds of megabytes read in random order otherwise spend much of their time looking
// up small pages. Does nothing where the system cannot do this.
void prefer_large_pages(void* memory, std::size_t bytes);

}  // namespace morvane
