// Start values of the numbers subsystem's process-wide state, for tests.
#include "numbers/numbers.h"

void numbers_reset_for_tests() {
    rnd_state = kRndStartState;
    rnd_start_seed = kRndStartState;
    limit_last = 0;
}
