// Whole-file reads and writes that a planted link, FIFO or device in the data folder cannot
// turn against the app.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

// What a read found. Only `Read` fills the bytes.
enum class FileRead { Read, Missing, NotRegular, TooLarge, Failed };

// Reads `file` whole when it is a regular file of at most `maxBytes` bytes. A link, FIFO,
// device or folder is never opened for reading, so a read neither waits for ever nor runs
// without end. Anything but `Read` or `Missing` comes with a reason in `error`.
FileRead ReadRegularFile(const std::filesystem::path& file, size_t maxBytes, std::string& bytes,
                         std::string& error);

// Writes to a temporary file beside `file` (made new, never through a link), syncs it and
// renames it over `file`, so a reader or a later launch sees the old content or the new one,
// never a mix. False with a reason in `error` on failure, leaving the old file as it was.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                         std::string& error);
