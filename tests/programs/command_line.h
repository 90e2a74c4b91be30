// The demonstration programs choose what to show by their command line.
#pragma once

#include <cstdint>

#include "host/control.h"
#include "strings/strings.h"

// Whether COMMAND$ is exactly word; the temporaries above mark are released.
inline bool command_is(int32_t mark, const char* word) {
    return string_release_temps(mark, string_equal(command_line, string_from_text(word))) != 0;
}
