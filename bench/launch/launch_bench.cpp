// Launch to first present, the game against the minimal SDL2 program, in turns in one run:
//   launch_bench ROUNDS GAME ANCHOR [GAME OPTIONS...]
// Each round starts the game (with --seconds 0.3 and a store of its own, plus the options
// given) and then the anchor at the window size the game opened at, each with
// SAGA_LAUNCH_T0_NS set just before it is started; both print their launch line at the first
// present (engine/backend/sdl/launch_mark.h). Prints the medians and the ratio. Needs a
// display (bench/launch/launch.sh runs it under Xvfb).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Launch {
    double wall_ms = -1, cpu_ms = -1;
    int w = 0, h = 0;
};

// Runs argv with SAGA_LAUNCH_T0_NS set to the moment of the start and reads its launch line.
Launch run(const std::vector<std::string>& args) {
    int pipe_fd[2];
    if (pipe(pipe_fd) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fd[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipe_fd[0]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    timespec t0{};
    clock_gettime(CLOCK_MONOTONIC, &t0);
    const std::string mark = std::to_string(double(t0.tv_sec) * 1e9 + double(t0.tv_nsec));
    setenv("SAGA_LAUNCH_T0_NS", mark.c_str(), 1);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipe_fd[1]);
    std::string out;
    char buf[4096];
    for (ssize_t n; (n = read(pipe_fd[0], buf, sizeof buf)) > 0;) out.append(buf, std::size_t(n));
    close(pipe_fd[0]);
    if (rc == 0) waitpid(pid, nullptr, 0);
    Launch l;
    const std::size_t at = out.find("launch: first present ");
    if (at == std::string::npos ||
        std::sscanf(out.c_str() + at, "launch: first present %lf ms after start, %lf ms of CPU, %dx%d", &l.wall_ms, &l.cpu_ms,
                    &l.w, &l.h) != 4) {
        std::fprintf(stderr, "%s printed no launch line:\n%s\n", args[0].c_str(), out.c_str());
        return {};
    }
    return l;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: launch_bench ROUNDS GAME ANCHOR [GAME OPTIONS...]\n");
        return 2;
    }
    const int rounds = std::max(1, std::atoi(argv[1]));
    const std::string game = argv[2], anchor = argv[3];
    char store_dir[] = "/tmp/saga-launch-XXXXXX";
    if (!mkdtemp(store_dir)) return 1;
    std::vector<double> game_wall, game_cpu, anchor_wall, anchor_cpu;
    for (int r = 0; r < rounds; ++r) {
        std::vector<std::string> g = {game, "--seconds", "0.3", "--store", std::string(store_dir) + "/store.txt"};
        for (int a = 4; a < argc; ++a) g.push_back(argv[a]);
        const Launch lg = run(g);
        if (lg.wall_ms < 0) return 1;
        const Launch la = run({anchor, std::to_string(lg.w), std::to_string(lg.h)});
        if (la.wall_ms < 0) return 1;
        game_wall.push_back(lg.wall_ms);
        game_cpu.push_back(lg.cpu_ms);
        anchor_wall.push_back(la.wall_ms);
        anchor_cpu.push_back(la.cpu_ms);
        if (r == 0) std::printf("window %dx%d pixels\n", lg.w, lg.h);
    }
    const double gw = median(game_wall), aw = median(anchor_wall), gc = median(game_cpu), ac = median(anchor_cpu);
    std::printf("medians of %d rounds, start to first present:\n", rounds);
    std::printf("  game    %7.1f ms (%.1f ms of CPU)\n", gw, gc);
    std::printf("  anchor  %7.1f ms (%.1f ms of CPU)\n", aw, ac);
    std::printf("  game / anchor: %.2f (CPU %.2f)\n", aw > 0 ? gw / aw : 0.0, ac > 0 ? gc / ac : 0.0);
    std::string rm = std::string(store_dir);
    for (const char* suffix : {"/store.txt", "/store.txt.old", "/store.txt.tmp"}) unlink((rm + suffix).c_str());
    rmdir(store_dir);
    return 0;
}
