#include "login_qr_flow.h"

// The flows are implemented with their login methods; this unit carries the signals.

#include "moc_login_qr_flow.cpp"
