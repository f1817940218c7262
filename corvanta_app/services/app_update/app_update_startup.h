#pragma once

#include <qcoro/qcorotask.h>

namespace corvanta {

// Initialises the process-wide update controller and starts its silent check; the start-up
// sequence does not wait for it.
QCoro::Task<> initializeAppUpdateAtStartup();

}  // namespace corvanta
