// The file layer against the plainest C++ or system-call loop that does the same work on the
// same file, each pair timed in one run (counter "ratio" = file layer / baseline):
//   LINE INPUT # over 10 MB of text        vs std::getline on a std::ifstream
//   INPUT # of 1,000,000 numbers           vs std::ifstream >> double
//   PRINT # of 1,000,000 short lines       vs one write(2) per line (the floor of a file that
//                                             loses no completed statement), and vs std::ofstream
//   GET and PUT of 100,000 128-byte records vs pread and pwrite
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bench/ratio.h"
#include "errors/errors.h"
#include "files/files.h"
#include "program/file_statements.h"
#include "strings/strings.h"

namespace {

// The generator stops at the first whole line past this size: 60-byte lines make 174,763 lines, or
// 10,485,780 bytes.
constexpr size_t kTextBytes = 10u << 20;
constexpr int kNumbers = 1000000;
constexpr int kPrintLines = 1000000;
constexpr int kRecords = 100000;
constexpr int kRecordBytes = 128;

// The strings are set up once per process, while the file layer and the error state are reset
// before every benchmark. The timed loops stop on pending_error, so an error carried over from an
// earlier benchmark would cut the next one short.
void ready_runtime() {
    static bool ready = false;
    if (!ready) strings_init();
    ready = true;
    files_init();
    errors_reset_for_tests();
}

// The process id keeps two runs at the same time from overwriting one another's files.
std::string bench_path(const char* what) {
    return "/tmp/files_bench_" + std::to_string(getpid()) + "_" + what;
}

// A length of 0 means no LEN clause: the last argument of open_file is then false. With 128 it is
// true.
void open_number(const std::string& path, int32_t mode, int32_t number, int64_t length = 0) {
    // Taken before string_from_text, so the release below covers the temporary made for the path.
    const int32_t mark = temp_top;
    open_file(string_from_text(path.c_str()), mode, kAccessNone, kLockNone, number, length,
              length > 0);
    string_release_temps(mark, 0);
}

void BM_LineInputVsGetline(benchmark::State& state) {
    ready_runtime();
    const std::string path = bench_path("lines.txt");
    {
        std::ofstream out(path, std::ios::binary);
        // 58 characters and the two-byte line end make 60 bytes.
        const std::string line = std::string(58, 'x') + "\r\n";
        for (size_t written = 0; written < kTextBytes; written += line.size()) out << line;
    }
    size_t lines_seen = 0;
    run_against(
        state, 1,
        [&] {
            // Opening and closing are inside the timed block on both sides, and reopening starts
            // every iteration at the first line.
            std::ifstream in(path, std::ios::binary);
            // getline splits at the line feed only, so the baseline's lines keep their carriage
            // return and are 59 characters long.
            std::string line;
            while (std::getline(in, line)) ++lines_seen;
        },
        [&] {
            const int32_t mark = temp_top;
            open_number(path, kOpenInput, 1);
            string_desc* line = string_new(0, false);
            // End of file is the normal way out; the error test ends the loop when a read fails
            // before the end is reached.
            while (!file_eof(1) && !pending_error) {
                file_line_input(1, line);
                // Releasing after each line keeps temporaries from piling up over the whole file.
                // The variable line is freed separately after the loop.
                string_release_temps(mark, 0);
                ++lines_seen;
            }
            string_free(line);
            close_file(1, true);
        });
    benchmark::DoNotOptimize(lines_seen);
    std::remove(path.c_str());
}
BENCHMARK(BM_LineInputVsGetline)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_InputNumbersVsIfstream(benchmark::State& state) {
    ready_runtime();
    const std::string path = bench_path("numbers.txt");
    {
        std::ofstream out(path, std::ios::binary);
        for (int i = 0; i < kNumbers; ++i) {
            // Eight numbers to a line: i = 7 ends the first, and i = 999,999 ends the last, so the
            // file closes with a full line. Values run from 0 to 25000.5 in quarters; the stream's
            // six digits round some of them (10000.25 becomes 10000.2), but both sides read the
            // same text.
            out << (i * 37 % 100003) * 0.25 << (i % 8 == 7 ? "\r\n" : ",");
        }
    }
    double sum = 0;
    run_against(
        state, 1,
        [&] {
            std::ifstream in(path, std::ios::binary);
            double value;
            char separator;
            while (in >> value) {
                sum += value;
                // Takes the comma or the carriage return after the number. The line feed that may
                // follow is white space, which the next >> skips.
                in.get(separator);
            }
        },
        [&] {
            const int32_t mark = temp_top;
            open_number(path, kOpenInput, 1);
            // Counts the numbers instead of testing for end of file, so it relies on the generator
            // having written exactly kNumbers.
            for (int i = 0; i < kNumbers && !pending_error; ++i) {
                double value = 0;
                input_file(1, &value, mark);
                sum += value;
            }
            close_file(1, true);
        });
    benchmark::DoNotOptimize(sum);
    std::remove(path.c_str());
}
BENCHMARK(BM_InputNumbersVsIfstream)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// PRINT #1, "line"; n: text, a number and the line end in one statement.
void BM_PrintLinesVsWritePerLine(benchmark::State& state) {
    ready_runtime();
    const std::string path = bench_path("print.txt");
    const std::string line_text = "KELDORA score line";
    run_against(
        state, 1,
        [&] {
            // O_TRUNC empties what the previous iteration left, so every pass writes the file from
            // its start.
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            char line[64];
            for (int i = 0; i < kPrintLines; ++i) {
                // At most 18 + 1 + 3 + 1 + 2 = 25 characters, well inside the buffer, so length is
                // the number of bytes really formatted. The spaces around %d match those PRINT
                // puts around a number that is not negative.
                const int length =
                    std::snprintf(line, sizeof line, "%s %d \r\n", line_text.c_str(), i % 1000);
                // A short write or a failure (-1) ends the baseline early.
                if (::write(fd, line, static_cast<size_t>(length)) != length) break;
            }
            ::close(fd);
        },
        [&] {
            const int32_t mark = temp_top;
            open_number(path, kOpenOutput, 1);
            for (int i = 0; i < kPrintLines && !pending_error; ++i) {
                // A new statement object per line, gone at the semicolon. Values 0 to 999 are
                // exact in a float.
                FilePrintStatement(1, mark)
                    .text(line_text.c_str())
                    .number(static_cast<float>(i % 1000))
                    .end_line();
            }
            close_file(1, true);
        });
    std::remove(path.c_str());
}
BENCHMARK(BM_PrintLinesVsWritePerLine)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_PrintLinesVsOfstream(benchmark::State& state) {
    ready_runtime();
    const std::string path = bench_path("print.txt");
    const std::string line_text = "KELDORA score line";
    run_against(
        state, 1,
        [&] {
            // The stream gathers many lines per system call, and "\r\n" does not flush as
            // std::endl would. This baseline is therefore a buffered writer, unlike the one above.
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            for (int i = 0; i < kPrintLines; ++i) out << line_text << ' ' << i % 1000 << " \r\n";
        },
        [&] {
            const int32_t mark = temp_top;
            open_number(path, kOpenOutput, 1);
            for (int i = 0; i < kPrintLines && !pending_error; ++i) {
                FilePrintStatement(1, mark)
                    .text(line_text.c_str())
                    .number(static_cast<float>(i % 1000))
                    .end_line();
            }
            close_file(1, true);
        });
    std::remove(path.c_str());
}
BENCHMARK(BM_PrintLinesVsOfstream)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// PUT of every record in order, then GET of every record in order, of a RANDOM file LEN = 128.
void BM_GetPutRecordsVsPreadPwrite(benchmark::State& state) {
    ready_runtime();
    const std::string path = bench_path("records.dat");
    // Both sides share this buffer: writing changes only its first byte, and reading overwrites it
    // whole.
    std::vector<uint8_t> record(kRecordBytes, 'r');
    uint64_t checksum = 0;
    run_against(
        state, 1,
        [&] {
            const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            for (int i = 0; i < kRecords; ++i) {
                // The low byte of the record number marks the record: 255 stays 255, and 256
                // becomes 0.
                record[0] = static_cast<uint8_t>(i);
                if (::pwrite(fd, record.data(), kRecordBytes, off_t{i} * kRecordBytes) !=
                    kRecordBytes)
                    break;
            }
            for (int i = 0; i < kRecords; ++i) {
                if (::pread(fd, record.data(), kRecordBytes, off_t{i} * kRecordBytes) !=
                    kRecordBytes)
                    break;
                // Uses the data read back. A full read pass adds 12,742,320, but the sum is only
                // kept alive for the optimizer, not compared.
                checksum += record[0];
            }
            ::close(fd);
        },
        [&] {
            // Opening for RANDOM is given no request to truncate, so the baseline's file is
            // removed first. PUT then has to grow a new file, as pwrite does after O_TRUNC.
            std::remove(path.c_str());
            open_number(path, kOpenRandom, 1, kRecordBytes);
            for (int i = 0; i < kRecords && !pending_error; ++i) {
                record[0] = static_cast<uint8_t>(i);
                // The position is a byte offset from 0, not a record number: i = 5 writes at 640.
                // Widening i first does the multiplication in 64 bits.
                file_put(1, int64_t{i} * kRecordBytes, record.data(), kRecordBytes);
            }
            for (int i = 0; i < kRecords && !pending_error; ++i) {
                file_get(1, int64_t{i} * kRecordBytes, record.data(), kRecordBytes);
                checksum += record[0];
            }
            close_file(1, true);
        });
    benchmark::DoNotOptimize(checksum);
    std::remove(path.c_str());
}
// The iteration count is fixed because one iteration is already 100,000 writes and 100,000 reads
// on each side. Manual time reports the file layer's share only.
BENCHMARK(BM_GetPutRecordsVsPreadPwrite)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
