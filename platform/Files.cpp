// The data folder is shared with whatever else runs as the player, so nothing here follows a
// link, blocks on a FIFO or trusts a size it has not checked.
#include "platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

std::string Reason(const std::filesystem::path& file, const char* what) {
    return what + (" " + file.string()) + ": " + std::strerror(errno);
}

bool WriteAll(int fd, std::string_view data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Made new: O_EXCL never opens what is already there, a link included.
int CreateNew(const std::filesystem::path& tmp) {
    return ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
}

}  // namespace

FileRead ReadRegularFile(const std::filesystem::path& file, size_t maxBytes, std::string& bytes,
                         std::string& error) {
    struct stat st;
    if (::lstat(file.c_str(), &st) != 0) {
        if (errno == ENOENT) return FileRead::Missing;
        error = Reason(file, "cannot look at");
        return FileRead::Failed;
    }
    auto notRegular = [&](const struct stat& s) {
        error = file.string() + (S_ISLNK(s.st_mode) ? " is a link" : " is not a regular file");
        return FileRead::NotRegular;
    };
    if (!S_ISREG(st.st_mode)) return notRegular(st);
    // Checked again on the open file: the name may have been swapped since the look.
    int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return FileRead::Missing;
        if (errno == ELOOP) {
            st.st_mode = S_IFLNK;
            return notRegular(st);
        }
        error = Reason(file, "cannot open");
        return FileRead::Failed;
    }
    FileRead result = FileRead::Read;
    if (::fstat(fd, &st) != 0) {
        error = Reason(file, "cannot look at");
        result = FileRead::Failed;
    } else if (!S_ISREG(st.st_mode)) {
        result = notRegular(st);
    }
    std::string text;
    // One byte past the limit tells a file that grew after the look.
    char chunk[65536];
    while (result == FileRead::Read) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = Reason(file, "cannot read");
            result = FileRead::Failed;
        } else if (n == 0) {
            break;
        } else if (text.size() + static_cast<size_t>(n) > maxBytes) {
            result = FileRead::TooLarge;
        } else {
            text.append(chunk, static_cast<size_t>(n));
        }
    }
    ::close(fd);
    if (result == FileRead::TooLarge)
        error = file.string() + " is larger than " + std::to_string(maxBytes) + " bytes";
    if (result == FileRead::Read) bytes = std::move(text);
    return result;
}

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                         std::string& error) {
    std::filesystem::path tmp = file;
    tmp += ".tmp";
    int fd = CreateNew(tmp);
    // A temporary file left by a killed run (or planted) is removed, never written through.
    if (fd < 0 && errno == EEXIST && ::unlink(tmp.c_str()) == 0) fd = CreateNew(tmp);
    if (fd < 0) {
        error = Reason(tmp, "cannot create");
        return false;
    }
    auto fail = [&](const char* step) {
        error = Reason(tmp, step);
        if (fd >= 0) ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    };
    if (!WriteAll(fd, bytes)) return fail("cannot write");
    if (::fsync(fd) != 0) return fail("cannot sync");
    int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return fail("cannot close");
    if (::rename(tmp.c_str(), file.c_str()) != 0) {
        error = Reason(file, "cannot replace");
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename itself reaches the disk only with the folder.
    std::filesystem::path dir = file.parent_path().empty() ? "." : file.parent_path();
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}
