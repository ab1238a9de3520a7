// One app per data folder: two copies writing one store would undo each other's saves.
#pragma once

#include <filesystem>
#include <string>

class DataFolderLock {
  public:
    enum class State { Held, TakenByAnother, Unavailable };

    // Takes an advisory lock on `kFileName` in `folder`, held until destruction or the end of
    // the process (a kill included, so a crash never leaves the folder locked).
    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    static constexpr const char* kFileName = "puzzleduo.lock";

    State state() const { return state_; }
    // Why the lock is not held, for the log.
    const std::string& error() const { return error_; }

  private:
    int fd_ = -1;
    State state_ = State::Unavailable;
    std::string error_;
};
