// Start-up time of the real game, as a player meets it: `hoist --headless --frames 1 --screenshot` started as
// a process of its own, timed to the first presented frame (the host's --timing line, read back from the
// GPU) and to the end of the whole process. Three kinds of start, interleaved run by run so they share the
// machine's load:
//   game cold   an empty data folder: every picture is rasterised
//   game warm   the data folder of the previous run (its saved game; pictures are rasterised again, as
//               there is no raster cache: this start shows what such a cache could still win)
//   hello       the smallest sample scene (samples/hello.json): the GL set-up and the process itself
// Prints medians (and the spread) in ms and the ratios to the smallest sample's medians.
//
//   ./dev bench start          (or build/release/bench_start_time [RUNS])
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

double NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1e6;
}

struct Run {
  double firstPresentMs = -1;
  double processMs = -1;
  bool ok = false;
};

// Starts `args`, reads its stderr for the first-present line, waits for the end.
Run Start(const std::vector<std::string>& args) {
  Run r;
  int pipeFd[2];
  if (pipe(pipeFd) != 0) return r;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, pipeFd[1], 2);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", 0x1 /* O_WRONLY */, 0);
  posix_spawn_file_actions_addclose(&fa, pipeFd[0]);
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const double t0 = NowMs();
  int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  close(pipeFd[1]);
  if (rc != 0) {
    close(pipeFd[0]);
    return r;
  }
  std::string err;
  char buf[4096];
  ssize_t n;
  while ((n = read(pipeFd[0], buf, sizeof buf)) > 0) err.append(buf, static_cast<size_t>(n));
  close(pipeFd[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  r.processMs = NowMs() - t0;
  const std::string mark = "first frame presented at monotonic ";
  if (size_t at = err.find(mark); at != std::string::npos) r.firstPresentMs = std::atof(err.c_str() + at + mark.size()) - t0;
  r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && r.firstPresentMs > 0;
  if (!r.ok) std::fprintf(stderr, "bench_start_time: %s failed:\n%s\n", args[0].c_str(), err.c_str());
  return r;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  if (v.empty()) return 0;
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 7;
  for (int i = 1; i < argc; ++i)
    if (argv[i][0] != '-') runs = std::max(1, std::atoi(argv[i]));  // benchmark-style flags are ignored
  const fs::path self = fs::read_symlink("/proc/self/exe");
  const std::string hoist = (self.parent_path() / "hoist").string();
  const fs::path work = fs::temp_directory_path() / ("hoist-start-" + std::to_string(getpid()));
  fs::create_directories(work);
  const std::string shot = (work / "shot.png").string();
  auto args = [&](const fs::path& data, bool hello) {
    std::vector<std::string> a = {hoist, "--headless", "--frames", "1", "--seed", "1", "--timing", "--screenshot", shot,
                                  "--data-dir", data.string()};
    if (hello) {
      a.push_back("--scene");
      a.push_back((fs::path(HOIST_ASSETS_DIR).parent_path() / "samples" / "hello.json").string());
    }
    return a;
  };
  const fs::path warm = work / "warm";
  Start(args(warm, false));  // primes the warm data folder
  std::vector<double> first[3], whole[3];
  for (int i = 0; i < runs; ++i) {
    const fs::path cold = work / ("cold" + std::to_string(i));
    Run c = Start(args(cold, false));
    fs::remove_all(cold);
    Run w = Start(args(warm, false));
    Run h = Start(args(work / "hello", true));
    if (!c.ok || !w.ok || !h.ok) return 1;
    const Run* all[3] = {&c, &w, &h};
    for (int k = 0; k < 3; ++k) {
      first[k].push_back(all[k]->firstPresentMs);
      whole[k].push_back(all[k]->processMs);
    }
  }
  fs::remove_all(work);
  const char* names[3] = {"game cold", "game warm", "hello    "};
  const double helloFirst = Median(first[2]), helloWhole = Median(whole[2]);
  std::printf("start-up, median of %d runs (ms)   first present  (min..max)     whole --frames 1  (min..max)    x hello first/whole\n", runs);
  for (int k = 0; k < 3; ++k) {
    auto [f0, f1] = std::minmax_element(first[k].begin(), first[k].end());
    auto [w0, w1] = std::minmax_element(whole[k].begin(), whole[k].end());
    std::printf("  %s                       %8.1f  (%6.1f..%6.1f)   %8.1f  (%6.1f..%6.1f)   %5.2f / %5.2f\n", names[k],
                Median(first[k]), *f0, *f1, Median(whole[k]), *w0, *w1, Median(first[k]) / helloFirst,
                Median(whole[k]) / helloWhole);
  }
  return 0;
}
