// This binary counts every allocation, for the steady-play checks of the checkout and the
// shopping lists.
#include "tests/support/CountingAllocator.h"
