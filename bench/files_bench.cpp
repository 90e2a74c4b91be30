// LINE INPUT # over a 10 MB text file against std::getline on a std::ifstream of the same file.
// The file layer reads one byte per system call, as the runtime's text readers always have.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "bench/ratio.h"
#include "errors/errors.h"
#include "files/files.h"
#include "strings/strings.h"

namespace {

constexpr size_t kFileBytes = 10u << 20;

// A 10 MB file of 60-byte lines.
std::string make_text_file() {
    const std::string name = "/tmp/files_bench_" + std::to_string(getpid()) + ".txt";
    std::ofstream out(name, std::ios::binary);
    const std::string line = std::string(58, 'x') + "\r\n";
    for (size_t written = 0; written < kFileBytes; written += line.size()) out << line;
    return name;
}

void BM_LineInputVsGetline(benchmark::State& state) {
    static bool ready = false;
    if (!ready) strings_init();
    ready = true;
    files_init();
    const std::string path = make_text_file();
    size_t lines_seen = 0;
    run_against(
        state, 1,
        [&] {
            std::ifstream in(path, std::ios::binary);
            std::string line;
            while (std::getline(in, line)) ++lines_seen;
        },
        [&] {
            const int32_t mark = temp_top;
            open_file(string_from_text(path.c_str()), kOpenInput, 0, 0, 1, 0, false);
            string_desc* line = string_new(0, false);
            while (!file_eof(1) && !pending_error) {
                file_line_input(1, line);
                string_release_temps(mark, 0);
                ++lines_seen;
            }
            string_free(line);
            close_file(1, true);
            string_release_temps(mark, 0);
        });
    benchmark::DoNotOptimize(lines_seen);
    std::remove(path.c_str());
}
BENCHMARK(BM_LineInputVsGetline)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
