/*
 * Starts a program with posix_spawn, gathers its standard output and error through two pipes, and
 * reports how it ended. RunProcess prepares the pipes, arguments and environment, polls both pipes
 * until they close or the time limit is reached, and then waits for the child to collect its
 * status and memory use.
 */
#pragma once
// Runs a program with an argument vector (no shell) and collects what it printed.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace zv::testing {

// A program that could not be started leaves all the defaults in place: ExitCode -1, Signal 0 and
// no timeout.
struct ProcessResult {
    int ExitCode = -1;        // -1 when the program did not exit normally
    int Signal = 0;           // the signal that ended it, if one did
    bool TimedOut = false;    // it was still running at the time limit and was killed
    long MaxResidentKiB = 0;  // the largest resident memory it had
    std::string Out;
    std::string Err;
};

struct ProcessSetup {
    // The file is opened without being created, so it must already exist.
    std::string StdoutPath;  // a file to open as standard output; empty: collected in Out
    std::optional<std::vector<std::string>> Environment;  // "NAME=value"; unset: this one's
    std::vector<std::string> Extra;  // "NAME=value" set on top of the environment
    int TimeLimitSeconds = 120;
};

// This process's environment without the variables named.
inline std::vector<std::string> EnvironmentWithout(const std::vector<std::string>& names) {
    std::vector<std::string> kept;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool drop = false;
        // The "=" makes the whole name count: dropping HOME leaves HOMEPAGE=x alone.
        for (const std::string& name : names) drop = drop || entry.rfind(name + "=", 0) == 0;
        if (!drop) kept.push_back(entry);
    }
    return kept;
}

inline ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                                const ProcessSetup& setup = {}) {
    ProcessResult result;
    int out[2], err[2];
    // Close-on-exec keeps the pipe ends themselves out of the child; the copies that dup2 makes on
    // 1 and 2 do not inherit the flag.
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (setup.StdoutPath.empty()) {
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, setup.StdoutPath.c_str(), O_WRONLY, 0);
    }
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);

    std::vector<std::string> storage{program};
    storage.insert(storage.end(), args.begin(), args.end());
    // The pointers lead into storage, which must not change from here until the spawn.
    std::vector<char*> argv;
    for (std::string& s : storage) argv.push_back(s.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStorage;
    if (setup.Environment) {
        envStorage = *setup.Environment;
    } else {
        for (char** e = environ; *e; ++e) envStorage.emplace_back(*e);
    }
    for (const std::string& extra : setup.Extra) {
        // Keeps the "=" in the name, so entries must have the form NAME=value. Older values are
        // erased first, so the last one given for a name wins.
        const std::string name = extra.substr(0, extra.find('=') + 1);
        std::erase_if(envStorage, [&name](const std::string& e) { return e.rfind(name, 0) == 0; });
        envStorage.push_back(extra);
    }
    std::vector<char*> envp;
    for (std::string& s : envStorage) envp.push_back(s.data());
    envp.push_back(nullptr);

    pid_t pid = 0;
    const int spawned =
        ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    // The parent's write ends are closed next; while they stayed open, the pipes would not report
    // their end.
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    if (spawned == 0) {
        timespec start{};
        ::clock_gettime(CLOCK_MONOTONIC, &start);
        // Both pipes are watched together, so a child that fills one is not stuck while the parent
        // waits on the other.
        pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
        std::string* sinks[2] = {&result.Out, &result.Err};
        int open = 2;
        while (open > 0) {
            timespec now{};
            ::clock_gettime(CLOCK_MONOTONIC, &now);
            // The nanosecond part may be negative: from 1.9 s to 3.1 s is 2000 - 800 = 1200 ms.
            const long elapsedMs =
                (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
            // Worked out again in each round, so steady output does not extend the limit.
            const long leftMs = setup.TimeLimitSeconds * 1000L - elapsedMs;
            if (leftMs <= 0) {
                result.TimedOut = true;
                ::kill(pid, SIGKILL);
                break;
            }
            if (::poll(fds, 2, static_cast<int>(leftMs)) < 0) break;
            for (int i = 0; i < 2; ++i) {
                // A hang-up without data must be read too, since the read returning 0 is what
                // retires the pipe.
                if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
                char buffer[4096];
                const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
                if (n > 0) {
                    sinks[i]->append(buffer, static_cast<std::size_t>(n));
                } else {
                    // poll skips negative descriptors.
                    fds[i].fd = -1;
                    --open;
                }
            }
        }
        // Waiting also reaps the child, including one killed at the time limit.
        int status = 0;
        rusage usage{};
        ::wait4(pid, &status, 0, &usage);
        // Linux gives ru_maxrss in KiB.
        result.MaxResidentKiB = usage.ru_maxrss;
        if (WIFEXITED(status)) result.ExitCode = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) result.Signal = WTERMSIG(status);
    }
    ::close(out[0]);
    ::close(err[0]);
    return result;
}

}  // namespace zv::testing
