// The engine log: one plain line per event, to stderr and kept for the headless `log` command.
#pragma once

#include <string>
#include <vector>

class Log {
  public:
    void Write(const std::string& line);
    // Lines written since the last call.
    std::vector<std::string> TakeLines();
    void SetEcho(bool toStderr) { echo_ = toStderr; }

  private:
    std::vector<std::string> pending_;
    bool echo_ = true;
};
