// Read first: runs the real desktop program as a child with the given flags
// and reports its exit status, its output lines and the peak memory it used
// (the kernel's maximum resident set, from wait4). The memory is measured
// rather than capped with a limit on address space, because the sanitizer
// builds reserve terabytes of address space they never touch.
#pragma once
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

struct ProgramRun {
    int status = -1;  // exit status, or -1 when it did not exit by itself
    long peakKiB = 0;
    std::vector<std::string> lines;
    int count(const std::string& s) const {
        int n = 0;
        for (const auto& l : lines) n += l.find(s) != std::string::npos;
        return n;
    }
    std::string all() const {
        std::string t;
        for (const auto& l : lines) t += "  " + l + "\n";
        return t;
    }
};

inline std::string programPath() {
    return (std::filesystem::path(FF_ASSET_DIR).parent_path() / "platform/desktop/frostfruit").string();
}

// `wrapper`: a program that runs the game in its place (setpriv, to run it as another user).
inline ProgramRun runProgram(const std::vector<std::string>& args, const std::vector<std::string>& wrapper = {}) {
    ProgramRun run;
    int out[2];
    if (pipe(out) != 0) return run;
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(out[1], STDERR_FILENO);
        close(out[0]);
        close(out[1]);
        std::vector<std::string> all = wrapper;
        all.push_back(programPath());
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (wrapper.empty()) execv(argv[0], argv.data());
        else execvp(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) == child) {
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.peakKiB = usage.ru_maxrss;
    }
    std::istringstream lines(text);
    for (std::string l; std::getline(lines, l);) run.lines.push_back(l);
    return run;
}

}  // namespace testsupport
