// Timer units are written with fixed texts and started with fixed argument lists, no shell;
// the record stays whatever the timer service makes of them.
#include "platform/desktop/ReminderScheduler.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/Log.h"

// Each reminder is recorded as a JSON file and, where the session's timer service can be used,
// also written as a service unit and a timer unit. Schedule and Cancel do the file work on the
// caller's thread and queue the systemctl commands. One worker thread runs those through run_, in
// order. mutex_ guards the queue and the stop flag the two threads share, and the destructor joins
// the worker after the queue is empty.
extern char** environ;

namespace fs = std::filesystem;

namespace {

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string dirs = path;
    // The <= lets an empty last entry be tried too: "/bin:" is searched as "/bin" and then as "",
    // which means the current directory.
    for (size_t start = 0; start <= dirs.size();) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        // With an error code, a directory that cannot be examined counts as not holding the
        // program instead of throwing.
        std::error_code ec;
        if (fs::exists(fs::path(dirs.substr(start, end - start)) / program, ec)) return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

void ReminderScheduler::RunCommand(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (auto& a : command)
        argv.push_back(const_cast<char*>(a.c_str()));
    // posix_spawnp finds the end of the arguments by this null. The other pointers refer to the
    // strings in command, which outlive the call.
    argv.push_back(nullptr);
    pid_t pid;
    // Waiting reaps the child and keeps the next queued command from starting before this one has
    // ended. The exit status is not looked at.
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0)
        waitpid(pid, nullptr, 0);
}

// Start-up never waits for the timer service; a cancel and the schedule after it reach the
// service in that order because one worker runs the queue.
void ReminderScheduler::RunInBackground(std::vector<std::vector<std::string>> commands) {
    {
        std::lock_guard lock(mutex_);
        for (auto& c : commands)
            queue_.push_back(std::move(c));
    }
    // The thread starts with the first commands, so a run that queues none has no worker to join.
    if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
    wake_.notify_one();
}

void ReminderScheduler::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        // The wait ends with an empty queue only when stopping_ is set. If commands are left at
        // that point, the loop carries on and runs them first.
        if (queue_.empty()) return;
        std::vector<std::string> command = std::move(queue_.front());
        queue_.pop_front();
        // The lock is released while the command runs, so RunInBackground can add to the queue
        // without waiting for systemctl.
        lock.unlock();
        run_(command);
        lock.lock();
    }
}

ReminderScheduler::~ReminderScheduler() {
    {
        // Set under the lock, so the change cannot fall between the worker's check and its sleep,
        // where the notification would be lost.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (worker_.joinable()) worker_.join();
}

namespace {

// Gives the form OnCalendar reads, with the zone named so that the local time zone plays no part:
// 86400 becomes "1970-01-02 00:00:00 UTC".
std::string UtcCalendar(int64_t epochSeconds) {
    std::time_t t = static_cast<std::time_t>(epochSeconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[64];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &tm);
    return text;
}

// Texts inside a unit's command line are quoted, with the timer service's own expansions of
// '%' and '$' escaped; the package identifier comes from the settings file.
std::string Quoted(const std::string& s) {
    // For example, 50% "off" becomes "50%% \"off\"". Newlines are dropped, since one would end the
    // ExecStart line early.
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        if (c == '%') out += '%';
        if (c == '$') out += '$';
        if (c != '\n') out += c;
    }
    return out + "\"";
}

}  // namespace

ReminderScheduler::ReminderScheduler(Engine& engine, fs::path dataDir, bool useUserTimer,
                                     CommandRunner run)
    : engine_(engine),
      dataDir_(std::move(dataDir)),
      useUserTimer_(useUserTimer),
      run_(std::move(run)) {}

fs::path ReminderScheduler::RecordFile(int identifier) const {
    return dataDir_ / ("reminder-" + std::to_string(identifier) + ".json");
}

fs::path ReminderScheduler::UnitFile(int identifier, const char* suffix) const {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    // An empty XDG_CONFIG_HOME counts as unset and falls back to .config in the home directory.
    fs::path base = config && *config ? fs::path(config) : fs::path(home ? home : ".") / ".config";
    return base / "systemd" / "user" /
           ("puzzleduo-reminder-" + std::to_string(identifier) + suffix);
}

// Looked up again on each call. Both programs are needed: systemctl to set the timer, notify-send
// for the service it starts.
bool ReminderScheduler::CanUseUserTimer() const {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    return useUserTimer_ && runtime && fs::exists(fs::path(runtime) / "systemd", ec) &&
           OnPath("systemctl") && OnPath("notify-send");
}

void ReminderScheduler::Cancel(int identifier) {
    std::error_code ec;
    // The record goes even where no timer can be used. Removing a file that does not exist is not
    // an error.
    fs::remove(RecordFile(identifier), ec);
    if (!CanUseUserTimer()) return;
    std::string timer = UnitFile(identifier, ".timer").filename().string();
    fs::remove(UnitFile(identifier, ".timer"), ec);
    fs::remove(UnitFile(identifier, ".service"), ec);
    RunInBackground({{"systemctl", "--user", "disable", "--now", timer}});
}

void ReminderScheduler::Schedule(const LocalNotification& n) {
    // Whole seconds: a clock of 1700000000999 ms gives 1700000000, and a delay of 86400 makes the
    // reminder due at 1700086400.
    int64_t due = engine_.wallClockMs() / 1000 + n.delaySeconds;
    nlohmann::json record = {{"identifier", n.identifier},
                             {"due", due},
                             {"dueText", UtcCalendar(due)},
                             {"title", n.title},
                             {"message", n.message},
                             {"ticker", n.ticker},
                             {"sound", n.sound},
                             {"vibrate", n.vibrate},
                             {"light", n.light},
                             {"smallIcon", n.smallIcon},
                             {"largeIcon", n.largeIcon}};
    {
        // The file name depends on the identifier alone, so scheduling the same identifier again
        // replaces its record.
        std::ofstream out(RecordFile(n.identifier));
        out << record.dump(1) << "\n";
        if (!out) engine_.log.Write("Reminder could not be recorded in " + dataDir_.string());
    }
    if (!CanUseUserTimer()) return;
    std::error_code ec;
    fs::create_directories(UnitFile(n.identifier, ".timer").parent_path(), ec);
    std::ofstream service(UnitFile(n.identifier, ".service"));
    service << "[Unit]\nDescription=Puzzle Duo reminder\n\n[Service]\nType=oneshot\n"
            << "ExecStart=notify-send --app-name=\"Puzzle Duo\" ";
    // The app's icon is installed under the package's name, as the desktop entry names it.
    if (!n.largeIcon.empty()) service << Quoted("--icon=" + engine_.services.packageId) << " ";
    service << Quoted(n.title) << " " << Quoted(n.message) << "\n";
    std::ofstream timer(UnitFile(n.identifier, ".timer"));
    // The time is a single absolute date, so the timer does not repeat. Persistent has systemd
    // make up for a time that passed while the machine was off.
    timer << "[Unit]\nDescription=Puzzle Duo reminder\n\n[Timer]\nOnCalendar=" << UtcCalendar(due)
          << "\nPersistent=true\n\n[Install]\nWantedBy=timers.target\n";
    // Whole on disk before the worker has the service read them.
    service.close();
    timer.close();
    // Closing flushes the buffers, so a write that failed late, as on a full disk, shows in the
    // stream state here.
    if (!service || !timer) {
        engine_.log.Write("Reminder timer could not be written; it is only recorded");
        return;
    }
    std::string name = UnitFile(n.identifier, ".timer").filename().string();
    // The reload comes first so that the service manager knows the new unit files when enable
    // names the timer.
    RunInBackground({{"systemctl", "--user", "daemon-reload"},
                     {"systemctl", "--user", "enable", "--now", name}});
}
