// Read first: see Log.h. Lines go to stderr unless FF_QUIET_LOG is set in the
// environment (noisy test runs can silence it); sinks always get them.
#include "engine/core/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace engine {
namespace {

struct Sinks {
    std::map<int, LogSink> byId;
    int nextId = 1;
};

Sinks& sinks() {
    static Sinks s;
    return s;
}

bool quiet() {
    static const bool q = std::getenv("FF_QUIET_LOG") != nullptr;
    return q;
}

}  // namespace

void log(const char* fmt, ...) {
    char small[512];
    va_list args;
    va_start(args, fmt);
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(small, sizeof small, fmt, args);
    va_end(args);
    std::string line;
    if (n < 0) {
        line = fmt;
    } else if (static_cast<size_t>(n) < sizeof small) {
        line.assign(small, static_cast<size_t>(n));
    } else {
        line.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(&line[0], line.size(), fmt, copy);
        line.resize(static_cast<size_t>(n));
    }
    va_end(copy);

    if (!quiet()) std::fprintf(stderr, "%s\n", line.c_str());
    // Copy first: a sink may add or remove sinks while it runs.
    auto current = sinks().byId;
    for (auto& entry : current) entry.second(line);
}

int addLogSink(LogSink sink) {
    int id = sinks().nextId++;
    sinks().byId[id] = std::move(sink);
    return id;
}

void removeLogSink(int id) { sinks().byId.erase(id); }

LogCapture::LogCapture() {
    _sinkId = addLogSink([this](const std::string& line) { _lines.push_back(line); });
}

LogCapture::~LogCapture() { removeLogSink(_sinkId); }

bool LogCapture::contains(const std::string& s) const { return count(s) > 0; }

int LogCapture::count(const std::string& s) const {
    int n = 0;
    for (const auto& line : _lines)
        if (line.find(s) != std::string::npos) ++n;
    return n;
}

}  // namespace engine
