// Every result code of the operating-system layer, each provoked by a real file-system
// situation, and the BASIC error the statements raise for it.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <csignal>

#include "files/private/file_records.h"
#include "tests/files/files_fixture.h"

namespace {

using ResultCodesTest = FilesTest;

// Hands both flags between write and creation over as false; the result code is the return value
// and the slot number goes to *slot.
int32_t open_slot(string_desc* file, bool read, bool write, int32_t creation, int32_t* slot) {
    return os_open(file, read, write, false, false, creation, slot);
}

// Runs a check in a child process (for limits and identities the test must not keep); the
// child's exit code is the result code seen, negated.
int32_t in_child(const std::function<int32_t()>& check) {
    // fork gives the check its own copy of the process, so limits, identity and slot changes end
    // with it. _exit leaves without running the test program's exit handlers. An exit status keeps
    // only 8 bits, so check must return 0 to -255; a child ended by a signal gives 999, which no
    // such code equals.
    const pid_t child = fork();
    if (child == 0) _exit(-check());
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? -WEXITSTATUS(status) : 999;
}

TEST_F(ResultCodesTest, EachCodeFromARealSituation) {
    write_file("small.txt", "abc");
    write_file("readonly.txt", "abc");
    chmod(path("readonly.txt").c_str(), 0444);
    // The children below may run as another user, who needs search permission on the folder to
    // reach the file at all.
    chmod(folder_.c_str(), 0755);
    mkdir(path("folder").c_str(), 0755);
    int32_t slot = -1;
    uint8_t buffer[16];
    struct Case {
        const char* what;
        int32_t code;
        std::function<int32_t()> run;
    };
    const Case cases[] = {
        {"a write over the file-size limit comes short", kShortWrite,
         [&] {
             return in_child([&] {
                 // By default SIGXFSZ ends the process, and in_child would give 999. Ignored, it
                 // lets the write return: of the 4 bytes, 2 fit under the limit.
                 std::signal(SIGXFSZ, SIG_IGN);
                 rlimit limit{2, 2};
                 setrlimit(RLIMIT_FSIZE, &limit);
                 open_slot(name("limited.txt"), false, true, kCreateTruncate, &slot);
                 return os_write(slot, -1, "abcd", 4, nullptr);
             });
         }},
        {"a closed slot", kSlotNotInUse,
         [&] {
             open_slot(name("small.txt"), true, false, kOpenExisting, &slot);
             os_close(slot);
             // slot still holds the number that was just closed, so the read uses a stale slot.
             return os_read(slot, -1, buffer, 1, nullptr);
         }},
        {"a write to a file opened for reading", kNoAccess,
         [&] {
             open_slot(name("small.txt"), true, false, kOpenExisting, &slot);
             // The code is kept first, so that the slot can be closed before returning and is not
             // left open for the later cases.
             const int32_t code = os_write(slot, -1, "x", 1, nullptr);
             os_close(slot);
             return code;
         }},
        {"a negative count", kBadArgument,
         [&] {
             open_slot(name("small.txt"), true, false, kOpenExisting, &slot);
             const int32_t code = os_read(slot, -1, buffer, -1, nullptr);
             os_close(slot);
             return code;
         }},
        {"a missing file", kFileNotFound,
         [&] { return open_slot(name("missing.txt"), true, false, kOpenExisting, &slot); }},
        {"a missing folder", kPathNotFound,
         [&] { return open_slot(name("gone/missing.txt"), true, false, kOpenExisting, &slot); }},
        {"a folder opened as a file", kAccessDenied,
         [&] { return open_slot(name("folder"), true, false, kOpenExisting, &slot); }},
        {"a read-only file opened for writing", kAccessDenied,
         [&] {
             return in_child([&] {
                 // Root passes over permission bits, so the child must give up that identity
                 // first. If it cannot, it reports 0 instead of the result of a privileged open.
                 if (geteuid() == 0 && setuid(65534) != 0) return 0;
                 return open_slot(name("readonly.txt"), false, true, kOpenOrCreate, &slot);
             });
         }},
        {"a serial port", kDeviceUnavailable,
         [&] {
             return open_slot(string_from_text("COM2:1200"), true, true, kOpenOrCreate, &slot);
         }},
        {"a full device", kAccessFault,
         [&] {
             open_slot(string_from_text("/dev/full"), false, true, kOpenOrCreate, &slot);
             // Linux fails writes to /dev/full with ENOSPC, although opening it succeeds.
             const int32_t code = os_write(slot, -1, "x", 1, nullptr);
             os_close(slot);
             return code;
         }},
        {"a read past the end", kShortRead,
         [&] {
             open_slot(name("small.txt"), true, false, kOpenExisting, &slot);
             // The file has 3 bytes and 5 are asked for.
             const int32_t code = os_read(slot, -1, buffer, 5, nullptr);
             os_close(slot);
             return code;
         }},
        {"an empty name", kBadDeviceName,
         [&] { return open_slot(string_from_text(""), true, false, kOpenExisting, &slot); }},
    };
    for (const Case& c : cases) EXPECT_EQ(c.run(), c.code) << c.what;
}

TEST_F(ResultCodesTest, RandomFallsBackToReadOnlyForAReadOnlyFile) {
    write_file("readonly.txt", "abc");
    chmod(path("readonly.txt").c_str(), 0444);
    chmod(folder_.c_str(), 0755);
    const int32_t error = in_child([&] {
        if (geteuid() == 0 && setuid(65534) != 0) return 0;
        open("readonly.txt", kOpenRandom, 1);
        char byte = 0;
        file_get(1, -1, &byte, 1);
        // The value -100 sets a failed open or GET apart from the refused PUT, whose error 75
        // comes back from the child as -75.
        if (pending_error || byte != 'a') return -100;
        file_put(1, 0, "x", 1);
        return -pending_error;
    });
    EXPECT_EQ(error, -75) << "GET works, PUT has no write access";
    // The child worked on the same file on disk, so the parent can see here that the refused PUT
    // changed nothing.
    EXPECT_EQ(read_file("readonly.txt"), "abc");
}

}  // namespace
