// One app per data folder: a second copy is refused while the first runs, even after a kill.
#include "platform/DataFolderLock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/TestWorld.h"

namespace {

// Checks that one lock at a time can hold a data folder, first with two locks in one process and
// then with a forked child. The folder must become free both when the holder is destroyed and when
// its process is killed.
TEST(DataFolderLock, ASecondCopyIsRefusedUntilTheFirstEnds) {
    TempDir dir;
    {
        DataFolderLock first(dir.path);
        ASSERT_EQ(first.state(), DataFolderLock::State::Held) << first.error();
        DataFolderLock second(dir.path);
        EXPECT_EQ(second.state(), DataFolderLock::State::TakenByAnother);
    }
    DataFolderLock again(dir.path);
    EXPECT_EQ(again.state(), DataFolderLock::State::Held);
}

TEST(DataFolderLock, AKilledCopyLeavesTheFolderFree) {
    TempDir dir;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        DataFolderLock lock(dir.path);
        char held = lock.state() == DataFolderLock::State::Held ? 'y' : 'n';
        // The byte tells the parent that the lock attempt is over; without it the parent might try
        // the folder first.
        if (write(ready[1], &held, 1) != 1) _exit(1);
        pause();
        _exit(0);
    }
    char held = 0;
    ASSERT_EQ(read(ready[0], &held, 1), 1);
    EXPECT_EQ(held, 'y');
    EXPECT_EQ(DataFolderLock(dir.path).state(), DataFolderLock::State::TakenByAnother);
    kill(child, SIGKILL);
    // Waiting makes sure the child is gone before the next attempt. SIGKILL runs no destructors,
    // so the lock must end with the process itself.
    waitpid(child, nullptr, 0);
    EXPECT_EQ(DataFolderLock(dir.path).state(), DataFolderLock::State::Held);
    close(ready[0]);
    close(ready[1]);
}

}  // namespace
