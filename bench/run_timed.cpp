// Runs a program several times and prints the shortest wall-clock time and the largest peak
// resident memory of its runs:
//
//   run_timed [-n RUNS] [-C DIR] [-i STDIN] [-o STDOUT] [-e NAME=VALUE]... -- PROGRAM ARGS...
//
// prints "seconds=S maxrss_kb=K status=X user_s=U sys_s=Y" with the exit status of the last run
// and the processor time (user, system) of the fastest one.  Standard input
// and output are /dev/null unless named; -e sets a variable for the program only.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Options {
  int runs = 1;
  std::string directory;
  std::string input = "/dev/null";
  std::string output = "/dev/null";
  std::vector<std::string> environment;
  std::vector<char*> command;
};

bool parse(int argc, char** argv, Options& options) {
  int i = 1;
  for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
    if (i + 1 >= argc) return false;
    const std::string flag = argv[i];
    const char* value = argv[++i];
    if (flag == "-n") {
      options.runs = std::atoi(value);
    } else if (flag == "-C") {
      options.directory = value;
    } else if (flag == "-i") {
      options.input = value;
    } else if (flag == "-o") {
      options.output = value;
    } else if (flag == "-e") {
      options.environment.push_back(value);
    } else {
      return false;
    }
  }
  for (++i; i < argc; ++i) options.command.push_back(argv[i]);
  options.command.push_back(nullptr);
  return options.runs > 0 && options.command.size() > 1;
}

[[noreturn]] void startChild(const Options& options) {
  // The redirections are named from the caller's folder, the program runs in its own.
  const int in = open(options.input.c_str(), O_RDONLY);
  const int out = open(options.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (in < 0 || out < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0) _exit(126);
  if (!options.directory.empty() && chdir(options.directory.c_str()) != 0) _exit(126);
  for (const std::string& setting : options.environment) {
    const std::size_t equals = setting.find('=');
    if (equals == std::string::npos) _exit(126);
    setenv(setting.substr(0, equals).c_str(), setting.substr(equals + 1).c_str(), 1);
  }
  execvp(options.command[0], options.command.data());
  _exit(127);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parse(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: run_timed [-n RUNS] [-C DIR] [-i STDIN] [-o STDOUT] [-e NAME=VALUE]... "
                 "-- PROGRAM ARGS...\n");
    return 2;
  }
  double best = 0.0, bestUser = 0.0, bestSystem = 0.0;  // the processor time of the fastest run
  long maxRss = 0;
  int status = 0;
  for (int run = 0; run < options.runs; ++run) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) {
      std::perror("run_timed: fork");
      return 1;
    }
    if (child == 0) startChild(options);
    int waitStatus = 0;
    rusage usage{};
    if (wait4(child, &waitStatus, 0, &usage) != child) {
      std::perror("run_timed: wait4");
      return 1;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (run == 0 || seconds < best) {
      best = seconds;
      bestUser = static_cast<double>(usage.ru_utime.tv_sec) + usage.ru_utime.tv_usec / 1e6;
      bestSystem = static_cast<double>(usage.ru_stime.tv_sec) + usage.ru_stime.tv_usec / 1e6;
    }
    if (usage.ru_maxrss > maxRss) maxRss = usage.ru_maxrss;
    status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
  }
  std::printf("seconds=%.6f maxrss_kb=%ld status=%d user_s=%.3f sys_s=%.3f\n", best, maxRss,
              status, bestUser, bestSystem);
  return 0;
}
