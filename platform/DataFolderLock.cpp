// flock, not a file that says "in use": the kernel drops the lock with the process, so a killed
// copy never locks the player out.
#include "platform/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
    std::filesystem::path file = folder / kFileName;
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        error_ = file.string() + " cannot be opened: " + std::strerror(errno);
        return;
    }
    int result;
    do {
        result = ::flock(fd_, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) {
        state_ = State::Held;
        return;
    }
    state_ = errno == EWOULDBLOCK ? State::TakenByAnother : State::Unavailable;
    error_ = file.string() + " cannot be locked: " + std::strerror(errno);
    ::close(fd_);
    fd_ = -1;
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}
