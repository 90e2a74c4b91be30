// Ending the process from the error paths, through the test seam when one is set.
#pragma once

[[noreturn]] void end_process(int code);
