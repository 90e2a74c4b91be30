// Sharing between openers: OPEN's lock clauses and LOCK ranges, between two processes (a
// forked holder) and between two file numbers of one program.
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "tests/files/files_fixture.h"
#include "tests/files/holder.h"

namespace {

// Tests what a second opener of one file may do while a first holds it, through denials made at
// OPEN and through locked ranges. Each test opens the same file by way of open_as, which uses
// record length 4 and returns the pending error, so a result of 0 means the open succeeded. The
// first opener is either a Holder, which keeps the file open in a forked process until release(),
// or another file number in this process. Error 70 marks a refusal by the other side. A test must
// collect the error after each step, before the next step runs.
class SharingTest : public FilesTest {
  protected:
    int32_t open_as(int32_t mode, int32_t access, int32_t lock, int32_t number) {
        open_file(name("shared.dat"), mode, access, lock, number, 4, true);
        return take_error();
    }
};

// Indexed directly by the kLock constants, so the order here must follow their numeric values or
// the failure messages name the wrong clause.
const char* const kLockNames[] = {"none", "SHARED", "LOCK READ WRITE", "LOCK READ", "LOCK WRITE"};
// Indexed by the kAccess constants in the same way; "default" stands for kAccessNone.
const char* const kAccessNames[] = {"default", "READ WRITE", "READ", "WRITE"};

TEST_F(SharingTest, SecondOpenOfAnotherProcessMeetsTheFirstOnesDenialsAndAccess) {
    struct Case {
        int32_t first_access, first_lock, second_access, second_lock, error;
    };
    // An open is refused when either side denies an access the other one uses, so each row has to
    // be checked in both directions. For example, READ with LOCK WRITE followed by WRITE with LOCK
    // READ gives 70, while two READ openers that both use LOCK WRITE get along.
    const Case cases[] = {
        // No denial on either side: any access goes together.
        {kAccessReadWrite, kLockNone, kAccessReadWrite, kLockNone, 0},
        {kAccessReadWrite, kLockShared, kAccessReadWrite, kLockShared, 0},
        {kAccessReadWrite, kLockNone, kAccessReadWrite, kLockShared, 0},
        {kAccessRead, kLockShared, kAccessWrite, kLockShared, 0},
        // LOCK READ WRITE of the first refuses every second opener.
        {kAccessReadWrite, kLockReadWrite, kAccessRead, kLockShared, 70},
        {kAccessReadWrite, kLockReadWrite, kAccessWrite, kLockShared, 70},
        {kAccessRead, kLockReadWrite, kAccessRead, kLockNone, 70},
        // LOCK READ refuses readers, lets writers in; LOCK WRITE the other way round.
        {kAccessReadWrite, kLockRead, kAccessRead, kLockShared, 70},
        {kAccessReadWrite, kLockRead, kAccessWrite, kLockShared, 0},
        {kAccessReadWrite, kLockRead, kAccessReadWrite, kLockShared, 70},
        {kAccessReadWrite, kLockWrite, kAccessWrite, kLockShared, 70},
        {kAccessReadWrite, kLockWrite, kAccessRead, kLockShared, 0},
        {kAccessReadWrite, kLockWrite, kAccessReadWrite, kLockNone, 70},
        // The second opener's denial meets the first one's access.
        {kAccessRead, kLockShared, kAccessWrite, kLockRead, 70},
        {kAccessRead, kLockShared, kAccessWrite, kLockWrite, 0},
        {kAccessWrite, kLockShared, kAccessRead, kLockWrite, 70},
        {kAccessWrite, kLockShared, kAccessRead, kLockRead, 0},
        {kAccessRead, kLockNone, kAccessRead, kLockReadWrite, 70},
        // Both deny what the other does not do.
        {kAccessRead, kLockWrite, kAccessRead, kLockWrite, 0},
        {kAccessWrite, kLockRead, kAccessWrite, kLockRead, 0},
        {kAccessRead, kLockWrite, kAccessWrite, kLockRead, 70},
    };
    write_file("shared.dat", "0123456789");
    for (const Case& c : cases) {
        const std::string what = std::string(kAccessNames[c.first_access]) + " " +
                                 kLockNames[c.first_lock] + " then " +
                                 kAccessNames[c.second_access] + " " + kLockNames[c.second_lock];
        // The lambda runs in the holder, which opens the file as number 1; this process uses
        // number 2. Its result comes back through hold_error(), and the assertion stops the test
        // if the first open failed, since the second would then meet no denial.
        Holder holder([&] { return open_as(kOpenBinary, c.first_access, c.first_lock, 1); });
        ASSERT_EQ(holder.hold_error(), 0) << what;
        EXPECT_EQ(open_as(kOpenBinary, c.second_access, c.second_lock, 2), c.error) << what;
        // Reached after a refusal as well as after a success, so that number 2 is closed before it
        // is opened again below.
        close_file(2, true);
        holder.release();
        // Refused or not, the number and the file are free again once the holder is gone.
        EXPECT_EQ(open_as(kOpenBinary, c.second_access, c.second_lock, 2), 0) << what;
        close_file(2, true);
    }
    // BINARY opens neither truncate nor write, so the contents must survive all the rows.
    EXPECT_EQ(read_file("shared.dat"), "0123456789");
}

TEST_F(SharingTest, TwoFileNumbersOfOneProgramShareLikeTwoPrograms) {
    write_file("shared.dat", "0123456789");
    ASSERT_EQ(open_as(kOpenBinary, kAccessNone, kLockReadWrite, 1), 0);
    // A refused OUTPUT must not have truncated the file on the way.
    EXPECT_EQ(open_as(kOpenOutput, kAccessNone, kLockNone, 2), 70);
    // Number 1 denies reading and writing alike, so INPUT fails just as OUTPUT did, even though it
    // asks for no denial itself.
    EXPECT_EQ(open_as(kOpenInput, kAccessNone, kLockShared, 2), 70);
    EXPECT_EQ(read_file("shared.dat"), "0123456789");
    close_file(1, true);
    // INPUT only reads, so its LOCK WRITE does not stand in the way of number 3, another reader,
    // but it does refuse APPEND on number 4, which needs to write.
    EXPECT_EQ(open_as(kOpenInput, kAccessNone, kLockWrite, 2), 0);
    EXPECT_EQ(open_as(kOpenInput, kAccessNone, kLockShared, 3), 0) << "readers share LOCK WRITE";
    EXPECT_EQ(open_as(kOpenAppend, kAccessNone, kLockNone, 4), 70);
    // Closes both readers, and with them the denial held by number 2. Number 4 then opens, which
    // also shows that the earlier refusal did not leave it taken.
    close_all_files();
    EXPECT_EQ(open_as(kOpenAppend, kAccessNone, kLockNone, 4), 0) << "CLOSE lifts the denial";
}

TEST_F(SharingTest, LockedRangesHoldOffTheOtherProcessesReadsAndWrites) {
    // Bit 1 of passed says that a was given and bit 2 that b was, so 3 means both and 0 means no
    // range at all. A beside of -1 marks a lock on the whole file, which leaves no free byte to
    // try.
    struct Case {
        const char* what;
        int32_t mode;
        int64_t a, b;
        int32_t passed;
        int64_t inside, beside;  // 0-based offsets of the other opener's one-byte transfers
    };
    // Ranges count from 1 but transfer offsets from 0. RANDOM record 2 with length 4 covers
    // offsets 4 to 7, so 5 is inside and 8 beside; BINARY bytes 3 TO 5 cover offsets 2 to 4. For
    // OUTPUT, offset 9 lies far from the named range 3 TO 3, so its refusal shows that the range
    // is ignored and the whole file locked.
    const Case cases[] = {
        {"RANDOM record 2 (LEN 4)", kOpenRandom, 2, 0, 1, 5, 8},
        {"RANDOM records 2 TO 3", kOpenRandom, 2, 3, 3, 11, 12},
        {"BINARY bytes 3 TO 5", kOpenBinary, 3, 5, 3, 4, 5},
        {"BINARY byte 1", kOpenBinary, 1, 0, 1, 0, 1},
        {"BINARY TO 2", kOpenBinary, 0, 2, 2, 1, 2},
        {"OUTPUT: the whole file", kOpenOutput, 3, 3, 3, 9, -1},
        {"BINARY without range: the whole file", kOpenBinary, 0, 0, 0, 15, -1},
    };
    for (const Case& c : cases) {
        // Written afresh for each row, because the transfers below overwrite bytes and the OUTPUT
        // row truncates the file.
        write_file("shared.dat", "0123456789abcdef");
        Holder holder([&] {
            // The 1 is only a nonzero mark that makes the hold_error() assertion fail; it is not
            // the error the open gave.
            if (open_as(c.mode, kAccessNone, kLockShared, 1) != 0) return 1;
            file_lock(1, c.a, c.b, c.passed);
            return take_error();
        });
        ASSERT_EQ(holder.hold_error(), 0) << c.what;
        // Both sides open SHARED, so this open must pass. Any 70 that follows comes from the
        // locked range and not from a denial at OPEN.
        ASSERT_EQ(open_as(kOpenBinary, kAccessNone, kLockShared, 2), 0) << c.what;
        uint8_t byte = 'x';
        file_get(2, c.inside, &byte, 1);
        EXPECT_EQ(take_error(), 70) << c.what << ": read inside";
        file_put(2, c.inside, &byte, 1);
        EXPECT_EQ(take_error(), 70) << c.what << ": write inside";
        if (c.beside >= 0) {
            file_get(2, c.beside, &byte, 1);
            EXPECT_EQ(take_error(), 0) << c.what << ": read beside";
            file_put(2, c.beside, &byte, 1);
            EXPECT_EQ(take_error(), 0) << c.what << ": write beside";
        }
        holder.release();
        // Repeats the write that was refused above, with number 2 still open, so the lock must end
        // with the holder and without a reopen here.
        file_put(2, c.inside, &byte, 1);
        EXPECT_EQ(take_error(), 0) << c.what << ": the holder's end lifts the lock";
        close_file(2, true);
    }
}

TEST_F(SharingTest, LockAndUnlockRangesAndTheirErrors) {
    write_file("shared.dat", "0123456789");
    ASSERT_EQ(open_as(kOpenBinary, kAccessNone, kLockShared, 1), 0);
    ASSERT_EQ(open_as(kOpenBinary, kAccessNone, kLockShared, 2), 0);
    struct Case {
        const char* what;
        bool lock;
        int32_t number;
        int64_t a, b;
        int32_t passed;
        int32_t error;
    };
    // The rows run in order and build on each other. Number 1 holds bytes 1 TO 4 from the second
    // row until its UNLOCK, which must name exactly that range: 1 TO 2 gives 70 and leaves the
    // lock in place. Number 2 can then take byte 3 and keeps it for the reads after the loop. A
    // bad range gives 5 and a number that is not open gives 52.
    const Case cases[] = {
        {"UNLOCK of a range never locked", false, 1, 1, 2, 3, 70},
        {"LOCK bytes 1 TO 4", true, 1, 1, 4, 3, 0},
        {"the same bytes from the other number", true, 2, 3, 3, 3, 70},
        {"an overlapping range of the same number", true, 1, 4, 6, 3, 70},
        {"UNLOCK of a part of the locked range", false, 1, 1, 2, 3, 70},
        {"a of 0", true, 1, 0, 4, 3, 5},
        {"a below 0", true, 1, -7, 0, 1, 5},
        {"b of 0", true, 1, 0, 0, 2, 5},
        {"b before a", true, 1, 6, 5, 3, 5},
        {"a past 2^63 bytes of records", true, 1, INT64_MAX, 0, 1, 5},
        {"UNLOCK bytes 1 TO 4", false, 1, 1, 4, 3, 0},
        {"UNLOCK twice", false, 1, 1, 4, 3, 70},
        {"the other number locks them now", true, 2, 3, 3, 3, 0},
        {"LOCK of a number not open", true, 9, 1, 1, 3, 52},
    };
    for (const Case& c : cases) {
        if (c.lock)
            file_lock(c.number, c.a, c.b, c.passed);
        else
            file_unlock(c.number, c.a, c.b, c.passed);
        EXPECT_EQ(take_error(), c.error) << c.what;
    }
    uint8_t byte = 0;
    // Offset 2 is byte 3, the one that number 2 locked last. The lock binds number 1 although both
    // numbers belong to this process.
    file_get(1, 2, &byte, 1);
    EXPECT_EQ(take_error(), 70) << "byte 3 is held by #2";
    file_get(2, 2, &byte, 1);
    EXPECT_EQ(take_error(), 0) << "the holder reads its own range";
    EXPECT_EQ(byte, '2');
}

}  // namespace
