// The read-ahead changes no visible result: step backs across the end of a fill, reads, writes
// and SEEKs interleaved on one file (two numbers too) against a model, bytes another process
// appends or overwrites, and ranges another process LOCKs.
#include "files/private/read_ahead.h"

#include <random>

#include "program/file_statements.h"
#include "tests/files/files_fixture.h"
#include "tests/files/holder.h"

namespace {

using ReadAheadTest = FilesTest;

std::string line_of(int32_t number) {
    string_desc* line = string_new(0, false);
    file_line_input(number, line);
    std::string bytes(reinterpret_cast<const char*>(line->chars), static_cast<size_t>(line->len));
    string_free(line);
    return bytes;
}

// Every line end form with its last byte at each offset around the end of the first fill, and
// Ctrl+Z there: the lines, SEEK() after each, EOF and the next item of INPUT # are as without a
// read-ahead.
TEST_F(ReadAheadTest, StepBacksAtEveryOffsetAcrossTheEndOfAFill) {
    const std::string ends[] = {"\r", "\n", "\r\n", "\n\r"};
    const char* const end_names[] = {"CR", "LF", "CR LF", "LF CR"};
    for (int64_t last = kReadAheadBytes - 3; last <= kReadAheadBytes + 2; ++last) {
        for (size_t e = 0; e < 4; ++e) {
            const std::string& end = ends[e];
            const std::string what =
                std::string(end_names[e]) + " ending at offset " + std::to_string(last);
            const auto first_length = static_cast<size_t>(last + 1) - end.size();
            // The first line is all digits so that INPUT # reads it as one number too.
            const std::string first(first_length, '7');
            write_file("t.txt", first + end + "next\r\n");
            open("t.txt", kOpenInput, 1);
            EXPECT_EQ(line_of(1), first) << what;
            EXPECT_EQ(file_position(1), last + 2) << what << ": SEEK() after the line end";
            EXPECT_EQ(file_eof(1), 0) << what;
            EXPECT_EQ(line_of(1), "next") << what;
            EXPECT_EQ(file_eof(1), -1) << what;
            EXPECT_EQ(take_error(), 0) << what;
            close_file(1, true);

            open("t.txt", kOpenInput, 1);
            string_desc* item = string_new(0, false);
            file_input_string(1, item);
            EXPECT_EQ(text(item).size(), first_length) << what << ": INPUT # of the first line";
            file_input_string(1, item);
            EXPECT_EQ(text(item), "next") << what << ": the separator skip stepped back";
            string_free(item);
            close_file(1, true);

            write_file("z.txt", first + "\x1a" + end);
            open("z.txt", kOpenInput, 1);
            EXPECT_EQ(line_of(1), first) << what << " with Ctrl+Z";
            EXPECT_EQ(file_eof(1), -1) << what << " with Ctrl+Z";
            EXPECT_EQ(file_position(1), static_cast<int64_t>(first_length) + 1)
                << what << ": Ctrl+Z stays unread";
            line_of(1);
            EXPECT_EQ(take_error(), 62) << what << " with Ctrl+Z";
            close_file(1, true);
        }
    }
}

// A model of a file that two numbers read and write at their own positions.
struct ModelFile {
    std::string bytes;
    uint64_t position[3] = {0, 0, 0};
    bool eof_hit[3] = {false, false, false};

    void put(int n, const std::string& data) {
        const uint64_t at = position[n];
        if (bytes.size() < at + data.size()) bytes.resize(at + data.size(), '\0');
        bytes.replace(at, data.size(), data);
        position[n] = at + data.size();
    }
    std::string get(int n, size_t count) {
        const uint64_t at = position[n];
        std::string data(count, '\0');
        const size_t got = at < bytes.size() ? std::min(count, bytes.size() - at) : 0;
        if (got) data.replace(0, got, bytes, at, got);
        position[n] = at + got;
        eof_hit[n] = got < count;
        return data;
    }
};

// Random GET, PUT and SEEK, large and small, on BINARY #1 and, from a random moment on, BINARY
// #2 of the same file: every GET, LOC, SEEK(), EOF and LOF as the model has them.
TEST_F(ReadAheadTest, InterleavedReadsWritesAndSeeksMatchAModel) {
    std::mt19937 random(2027);
    const size_t counts[] = {1, 2, 7, 128, 1000, 3000};
    for (int round = 0; round < 4; ++round) {
        std::string start(30000, '\0');
        for (char& c : start) c = static_cast<char>('a' + random() % 26);
        write_file("m.dat", start);
        ModelFile model{start};
        open("m.dat", kOpenBinary, 1);
        const int second_from = static_cast<int>(random() % 400);
        for (int step = 0; step < 800; ++step) {
            if (step == second_from) {
                // #2 opens after #1 has read ahead, and writes what #1 reads next.
                char byte = 0;
                file_get(1, -1, &byte, 1);
                ASSERT_EQ(std::string(1, byte), model.get(1, 1));
                open("m.dat", kOpenBinary, 2);
                file_seek(2, static_cast<int64_t>(model.position[1]) + 1);
                model.position[2] = model.position[1];
                file_put(2, -1, "#", 1);
                model.put(2, "#");
            }
            const int n = step > second_from && random() % 2 ? 2 : 1;
            const size_t count = counts[random() % 6];
            const std::string what = "round " + std::to_string(round) + " step " +
                                     std::to_string(step) + " #" + std::to_string(n);
            switch (random() % 4) {
                case 0: {
                    const std::string data(count, static_cast<char>('A' + step % 26));
                    file_put(n, -1, data.data(), static_cast<int64_t>(count));
                    model.put(n, data);
                    break;
                }
                case 1:
                case 2: {
                    std::string data(count, '?');
                    file_get(n, -1, data.data(), static_cast<int64_t>(count));
                    ASSERT_EQ(data, model.get(n, count)) << what << ": GET of " << count;
                    break;
                }
                default: {
                    const uint64_t to = random() % (model.bytes.size() + 2000);
                    file_seek(n, static_cast<int64_t>(to) + 1);
                    model.position[n] = to;
                }
            }
            ASSERT_EQ(take_error(), 0) << what;
            ASSERT_EQ(file_loc(n), static_cast<int64_t>(model.position[n])) << what;
            ASSERT_EQ(file_position(n), static_cast<int64_t>(model.position[n]) + 1) << what;
            ASSERT_EQ(file_eof(n), model.eof_hit[n] ? -1 : 0) << what;
            ASSERT_EQ(file_length(n), static_cast<int64_t>(model.bytes.size())) << what;
        }
        close_all_files();
        EXPECT_EQ(read_file("m.dat"), model.bytes) << "round " << round;
    }
}

// Lines another process appends, or writes over bytes already read ahead, between two reads of
// a program that reads the file without a lock clause, SHARED or with a writer at hand.
TEST_F(ReadAheadTest, WhatAProgramSeesOfAnotherProcessesWrites) {
    const std::string start = "one\r\ntwo\r\nthree\r\n";
    struct Case {
        const char* what;
        int32_t lock;
        bool writer_open_first;  // another program holds the file open for writing before
        bool overwrite;          // "two" becomes "TWO" (else "four" is appended)
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        // Bytes past what was in the file are always asked for: an append is seen at once.
        {"append, no lock clause", kLockNone, false, false, {"one", "two", "three", "four"}},
        {"append, SHARED", kLockShared, false, false, {"one", "two", "three", "four"}},
        // A reader that lets others write reads each statement's bytes afresh.
        {"overwrite, SHARED", kLockShared, false, true, {"one", "TWO", "three"}},
        {"overwrite, writer open before", kLockNone, true, true, {"one", "TWO", "three"}},
        // Without a lock clause and with no writer when the fill was made, the fill is kept: a
        // writer that comes later and writes over bytes already read ahead is seen from the next
        // fill on.
        {"overwrite, no lock clause, writer came later",
         kLockNone,
         false,
         true,
         {"one", "two", "three"}},
    };
    for (const Case& c : cases) {
        write_file("w.txt", start);
        std::unique_ptr<Holder> writer;
        const auto write_now = [&] {
            if (c.overwrite) {
                file_put(9, 5, "TWO", 3);
            } else {
                file_print(9, string_from_text("four"), false, false, true);
            }
            return take_error();
        };
        if (c.writer_open_first) {
            writer = std::make_unique<Holder>([&] {
                open_file(name("w.txt"), kOpenBinary, kAccessNone, kLockShared, 9, 0, false);
                return take_error();
            });
        }
        open_file(name("w.txt"), kOpenInput, kAccessNone, c.lock, 1, 0, false);
        ASSERT_EQ(take_error(), 0) << c.what;
        std::vector<std::string> lines{line_of(1)};
        if (writer) writer->release();
        // The other process writes while the program is between two statements.
        Holder later([&] {
            open_file(name("w.txt"), c.overwrite ? kOpenBinary : kOpenAppend, kAccessNone,
                      kLockShared, 9, 0, false);
            const int32_t error = take_error();
            return error ? error : write_now();
        });
        EXPECT_EQ(later.hold_error(), 0) << c.what;
        while (!file_eof(1) && lines.size() < 6) lines.push_back(line_of(1));
        EXPECT_EQ(lines, c.lines) << c.what;
        close_file(1, true);
    }
}

// The program's own OPEN FOR OUTPUT of a file it reads empties it for the reader too.
TEST_F(ReadAheadTest, OutputOpenOfAFileBeingReadEndsItForTheReader) {
    write_file("o.txt", "one\r\ntwo\r\n");
    open("o.txt", kOpenInput, 1);
    EXPECT_EQ(line_of(1), "one");
    open("o.txt", kOpenOutput, 2);
    EXPECT_EQ(file_eof(1), -1);
    line_of(1);
    EXPECT_EQ(take_error(), 62);
}

// Another process LOCKs bytes 101 to 200 of a text file and writes them: the program meets the
// lock at byte 101 exactly, as with one read per byte (the tenth line's end looks at byte 101
// and fails), reads the lines before it although its fills would reach into the range, and
// reads the new bytes once the lock is gone.
TEST_F(ReadAheadTest, RangesLockedByAnotherProcessAreMetWhereTheyStart) {
    std::string lines;
    for (int i = 0; i < 20; ++i) lines += std::string(8, static_cast<char>('a' + i)) + "\r\n";
    for (const int32_t lock : {kLockNone, kLockShared}) {
        write_file("l.txt", lines);
        Holder holder([&] {
            open_file(name("l.txt"), kOpenBinary, kAccessNone, kLockShared, 1, 0, false);
            file_put(1, 100, std::string(100, 'N').data(), 100);
            file_lock(1, 101, 200, 3);
            return take_error();
        });
        ASSERT_EQ(holder.hold_error(), 0);
        open_file(name("l.txt"), kOpenInput, kAccessNone, lock, 1, 0, false);
        ASSERT_EQ(take_error(), 0);
        for (int i = 0; i < 9; ++i) EXPECT_EQ(line_of(1), std::string(8, 'a' + i)) << lock;
        EXPECT_EQ(take_error(), 0);
        string_desc* line = string_new(0, false);
        file_line_input(1, line);
        EXPECT_EQ(take_error(), 70) << lock << ": byte 101 is locked";
        EXPECT_EQ(text(line), "") << lock << ": a failed LINE INPUT # leaves the target";
        EXPECT_EQ(file_position(1), 101) << lock << ": the read stopped at the locked byte";
        holder.release();
        file_line_input(1, line);
        EXPECT_EQ(take_error(), 0);
        EXPECT_EQ(text(line), std::string(100, 'N'))
            << lock << ": the bytes written under the lock";
        string_free(line);
        close_file(1, true);
    }
}

}  // namespace
