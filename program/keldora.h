// KELDORA, the number game: the routine keldora-basic writes from program/keldora.bas.
#pragma once

// The routine runs on the program thread and never returns: it ends in END.
void keldora_routine();

// The secret number as the routine holds it (hundreds, tens, units), for tests.
int keldora_secret_number();
// Forgets the routine's variables so a test can run it again on fresh string stores.
void keldora_reset_for_tests();
