#include "p_navigation_records.h"
