// A translated routine for the printing throughput figure: 100,000 short lines as fast as it
// can, then the milliseconds they took on standard output, and the process ends with 0.
#include <cstdio>

#include "host/host.h"
#include "platform/platform.h"
#include "program/frame.h"
#include "program/statements.h"
#include "strings/strings.h"

namespace {

constexpr int32_t kLines = 100000;

void print_lines_routine() {
    routine_entry();
    const int32_t mark = temp_top;
    float* line = new_single_variable();
    const int64_t start_ms = clock_ms();
    for (int32_t i = 0; i < kLines; ++i) {
        checkpoint_if_needed(1);
        PrintStatement(mark).text("Line").number(*line).end_line();
        *line += 1;
    }
    std::printf("%d lines in %lld ms\n", kLines, static_cast<long long>(clock_ms() - start_ms));
    std::fflush(stdout);
    process_exit(0);
}

}  // namespace

int main(int argc, char** argv) { return run_program(argc, argv, print_lines_routine); }
