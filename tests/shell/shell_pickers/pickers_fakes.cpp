// Gives the fakes' header its moc output.
#include "pickers_fakes.h"
