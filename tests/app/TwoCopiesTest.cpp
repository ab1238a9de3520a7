// Two copies of the app on one data folder: the second is refused before it touches the store.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/TestWorld.h"

extern char** environ;

namespace {

// The app as a child process with its three standard streams on pipes.
class Copy {
  public:
    explicit Copy(std::vector<std::string> args) {
        int in[2], out[2], err[2];
        if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, err[1], 2);
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]})
            posix_spawn_file_actions_addclose(&actions, fd);
        args.insert(args.begin(), PUZZLEDUO_BINARY);
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        // No display: a desktop copy that got past the lock fails at once instead of opening
        // a window.
        std::vector<std::string> env = {"SDL_VIDEODRIVER=none"};
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "DISPLAY=", 8) && std::strncmp(*e, "WAYLAND_DISPLAY=", 16) &&
                std::strncmp(*e, "SDL_VIDEODRIVER=", 16))
                env.push_back(*e);
        std::vector<char*> envp;
        for (auto& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        if (posix_spawn(&pid_, PUZZLEDUO_BINARY, &actions, nullptr, argv.data(), envp.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]), close(out[1]), close(err[1]);
        in_ = in[1], out_ = out[0], err_ = err[0];
    }
    ~Copy() {
        Finish();
        close(out_), close(err_);
    }
    bool started() const { return pid_ > 0; }
    void Send(const std::string& line) {
        ASSERT_EQ(write(in_, line.data(), line.size()), static_cast<ssize_t>(line.size()));
    }
    // Waits for one line of output; empty when the copy ended first.
    std::string ReadLine() {
        std::string line;
        char c;
        while (read(out_, &c, 1) == 1 && c != '\n')
            line += c;
        return line;
    }
    // Closes the script (the end of a script is a quit) and returns the exit status.
    int Finish() {
        if (in_ >= 0) close(in_), in_ = -1;
        if (pid_ <= 0) return status_;
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return status_;
    }
    std::string Errors() {
        std::string text;
        char buf[4096];
        for (ssize_t n; (n = read(err_, buf, sizeof buf)) > 0;)
            text.append(buf, static_cast<size_t>(n));
        return text;
    }

  private:
    pid_t pid_ = -1;
    int in_ = -1, out_ = -1, err_ = -1;
    int status_ = -1;
};

TEST(TwoCopies, TheSecondOnOneDataFolderExitsWithStatusTwo) {
    TempDir dir;
    std::string data = dir.path.string();
    Copy first({"--headless", "--data-dir", data});
    ASSERT_TRUE(first.started());
    first.Send("dump\n");
    ASSERT_NE(first.ReadLine(), "") << "the first copy is running, so it holds the folder";

    for (bool headless : {true, false}) {
        std::vector<std::string> args = {"--data-dir", data};
        if (headless) args.insert(args.begin(), "--headless");
        Copy second(args);
        ASSERT_TRUE(second.started());
        EXPECT_EQ(second.Finish(), 2) << (headless ? "headless" : "desktop");
        EXPECT_NE(second.Errors().find("another copy of the app is using the data folder"),
                  std::string::npos);
    }

    first.Send("click buttonSoundOn\nframes 1\n");
    EXPECT_EQ(first.Finish(), 0);
    std::ifstream prefs(dir.path / "prefs.json");
    EXPECT_EQ(nlohmann::json::parse(prefs)["SOUND"], 0) << "the first copy saved undisturbed";

    Copy later({"--headless", "--data-dir", data});
    EXPECT_EQ(later.Finish(), 0) << "the folder is free once the first copy has ended";
}

}  // namespace
