// SQLite's memory from blocks kept for reuse. Each statement SQLite runs takes and gives back
// a few blocks (this build of SQLite has no lookaside); served from the system allocator that
// would put heap allocations into every frame that commits. Recycled, a warm commit takes none.
#pragma once

namespace eng {

// Installs the recycling allocator if SQLite has not started yet (it must be the first use of
// SQLite in the process); afterwards, or when called again, does nothing. True once installed.
bool useRecycledSqliteMemory();

}  // namespace eng
