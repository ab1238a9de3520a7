// Whole-file writes that never leave a half-written file under the final name.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

// Writes to a temporary file beside `file` and renames it over `file`, so a reader (or a
// later launch) sees the old content or the new one, never a mix. False with a reason in
// `error` on failure, leaving the old file as it was.
inline bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                                std::string& error) {
    std::filesystem::path tmp = file;
    tmp += ".tmp";
    std::error_code ec;
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (out) out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (out) out.close();
        if (!out) {
            std::filesystem::remove(tmp, ec);
            error = "cannot write " + tmp.string();
            return false;
        }
    }
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        error = "cannot replace " + file.string() + ": " + ec.message();
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}
