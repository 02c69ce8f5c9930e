// Leak checks off for the GL tests of this binary.
#include "tests/support/NoLeakChecks.h"
