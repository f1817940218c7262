#pragma once

namespace corvanta {

// Connects the practice-data store to the stores built on top of it: the pending drafts for
// section reads, cancelling the scheduled flush when the caches are dropped, forgetting the
// drafts of a deleted account, the flush the scheduler's timer runs, and the statistics store as
// the writer that clears a removed book's calendar marks. Call once at start-up.
void installPracticeDataStoreWiring();

}  // namespace corvanta
