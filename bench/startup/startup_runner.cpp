// SPDX-License-Identifier: MIT
// Starts programs one after another, interleaved, and reports for each the medians of: the time
// from fork to its first painted frame (the program writes it), the time from fork to exit, the
// peak resident memory and the CPU time used (user + system, steadier than wall time on a busy
// machine); and, for each program paired with its bare reference, the ratios, the first two
// against the targets.
//
// Usage: startup_runner [-n runs] [-l log] name=path name=path ...
// The arguments come in pairs: a program, then the bare window it is measured against. `name`
// is also the argv[0] the program gets, so a benchmark build sees the shipped program's name.
// Each child gets STARTUP_FORK_NS (CLOCK_MONOTONIC at the fork, in nanoseconds) and writes
// "first-frame-ns <ns since the fork>" to its standard output; its standard error goes to the
// log (default /dev/null).
//
// Plain POSIX, no Qt: the runner must not load what it measures.

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr double kTarget = 1.05;   // a program may take at most this much of its bare window
constexpr unsigned kTimeoutS = 30; // a run that has not ended by then is killed (SIGALRM)

struct Program {
    std::string name, path;
    std::vector<double> frameMs, exitMs, rssMiB, cpuMs;
};

struct Run {
    double frameMs, exitMs, rssMiB, cpuMs;
};

std::int64_t NowNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

[[noreturn]] void Fail(const std::string &message) {
    std::fprintf(stderr, "startup_runner: %s\n", message.c_str());
    std::exit(1);
}

// One start of `p`, or nothing (with the reason on stderr) if it did not end cleanly.
std::optional<Run> RunOnce(const Program &p, int logFd) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        Fail(std::string("pipe: ") + std::strerror(errno));
    const std::int64_t start = NowNs();
    const pid_t pid = fork();
    if (pid < 0)
        Fail(std::string("fork: ") + std::strerror(errno));
    if (pid == 0) {
        const std::string stamp = std::to_string(start);
        setenv("STARTUP_FORK_NS", stamp.c_str(), 1);
        dup2(out[1], STDOUT_FILENO); // dup2 clears close-on-exec on the copy
        dup2(logFd, STDERR_FILENO);
        alarm(kTimeoutS); // survives exec: a hung program ends with SIGALRM
        char *const argv[] = {const_cast<char *>(p.name.c_str()), nullptr};
        execv(p.path.c_str(), argv);
        _exit(127);
    }
    close(out[1]);
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0)
        if (errno != EINTR)
            Fail(std::string("wait4: ") + std::strerror(errno));
    const std::int64_t end = NowNs();

    // Whatever the program wrote is in the pipe by now; something it started may still hold
    // the write end, so read without waiting for the end of file.
    fcntl(out[0], F_SETFL, O_NONBLOCK);
    std::string text;
    char buf[256];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;)
        text.append(buf, std::size_t(n));
    close(out[0]);

    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "startup_runner: %s: %s %d\n", p.name.c_str(),
                     WIFEXITED(status) ? "exit status" : "killed by signal",
                     WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status));
        return std::nullopt;
    }
    long long frameNs = -1;
    const std::size_t at = text.find("first-frame-ns ");
    if (at == std::string::npos ||
        std::sscanf(text.c_str() + at, "first-frame-ns %lld", &frameNs) != 1 || frameNs <= 0) {
        std::fprintf(stderr, "startup_runner: %s: reported no first frame\n", p.name.c_str());
        return std::nullopt;
    }
    const auto ms = [](timeval t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return Run{double(frameNs) / 1e6, double(end - start) / 1e6,
               double(usage.ru_maxrss) / 1024.0, // ru_maxrss is in KiB
               ms(usage.ru_utime) + ms(usage.ru_stime)};
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The spread of the middle half, p75 - p25 (nearest rank).
double Iqr(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[(v.size() * 3) / 4] - v[v.size() / 4];
}

void PrintRow(const Program &p) {
    std::printf("  %-12s %8.1f ms %6.1f %8.1f ms %9.2f MiB %8.1f ms\n", p.name.c_str(),
                Median(p.frameMs), Iqr(p.frameMs), Median(p.exitMs), Median(p.rssMiB),
                Median(p.cpuMs));
}

const char *Verdict(double ratio) { return ratio <= kTarget ? "ok" : "OVER"; }

} // namespace

int main(int argc, char **argv) {
    int runs = 21;
    const char *logPath = "/dev/null";
    int opt;
    while ((opt = getopt(argc, argv, "n:l:")) != -1) {
        if (opt == 'n')
            runs = std::atoi(optarg);
        else if (opt == 'l')
            logPath = optarg;
        else
            Fail("usage: startup_runner [-n runs] [-l log] name=path name=path ...");
    }
    if (runs < 1)
        Fail("the number of runs must be at least 1");
    std::vector<Program> programs;
    for (int i = optind; i < argc; ++i) {
        const std::string arg = argv[i];
        const std::size_t eq = arg.find('=');
        if (eq == std::string::npos || eq == 0 || eq + 1 == arg.size())
            Fail("expected name=path, got \"" + arg + "\"");
        if (access(arg.c_str() + eq + 1, X_OK) != 0)
            Fail(arg.substr(eq + 1) + ": not an executable");
        programs.push_back({arg.substr(0, eq), arg.substr(eq + 1), {}, {}, {}, {}});
    }
    if (programs.empty() || programs.size() % 2 != 0)
        Fail("give programs in pairs: each one followed by its bare reference");
    const int logFd = open(logPath, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (logFd < 0)
        Fail(std::string(logPath) + ": " + std::strerror(errno));

    // One start of each first, not counted: it fills the page cache and lets the session bus
    // activate the accessibility bus, as it is on a desktop that has run for a while.
    int failed = 0;
    for (const Program &p : programs)
        failed += !RunOnce(p, logFd);
    for (int r = 0; r < runs && !failed; ++r) {
        for (Program &p : programs) {
            const std::optional<Run> run = RunOnce(p, logFd);
            if (!run) {
                ++failed;
                break;
            }
            p.frameMs.push_back(run->frameMs);
            p.exitMs.push_back(run->exitMs);
            p.rssMiB.push_back(run->rssMiB);
            p.cpuMs.push_back(run->cpuMs);
        }
    }
    if (failed)
        Fail(std::string("a run failed; see ") + logPath);

    std::printf("Start-up, medians of %d interleaved runs each (after one warm-up run each)\n",
                runs);
    std::printf("  %-12s %11s %6s %11s %13s %11s\n", "program", "first frame", "iqr", "to exit",
                "peak RSS", "CPU");
    for (std::size_t i = 0; i < programs.size(); i += 2) {
        const Program &p = programs[i], &bare = programs[i + 1];
        PrintRow(p);
        PrintRow(bare);
        const double frame = Median(p.frameMs) / Median(bare.frameMs);
        const double exit = Median(p.exitMs) / Median(bare.exitMs);
        const double rss = Median(p.rssMiB) / Median(bare.rssMiB);
        const double cpu = Median(p.cpuMs) / Median(bare.cpuMs);
        std::printf("  %-12s %10.3fx %-4s %10.3fx %12.3fx %-4s %6.3fx   (targets <= %.2fx)\n",
                    "  ratio", frame, Verdict(frame), exit, rss, Verdict(rss), cpu, kTarget);
    }
    return 0;
}
