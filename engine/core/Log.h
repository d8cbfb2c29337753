// Read first: the engine's log. One call writes one plain line (a newline is
// added) to stderr and to every sink that is listening. Tests listen with a
// LogCapture to check that bad input produced its one clear line.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

// printf-style; the formatted text becomes one line.
void log(const char* fmt, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// Sinks receive every line after it was formatted (without the newline).
using LogSink = std::function<void(const std::string& line)>;
int addLogSink(LogSink sink);  // returns an id for removeLogSink
void removeLogSink(int id);

// Keeps every line logged while it lives (used by tests). Captures nest.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return _lines; }
    // True when some line holds s as a substring.
    bool contains(const std::string& s) const;
    // How many lines hold s as a substring.
    int count(const std::string& s) const;
    void clear() { _lines.clear(); }

private:
    std::vector<std::string> _lines;
    int _sinkId;
};

}  // namespace engine
