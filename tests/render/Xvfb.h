#pragma once
// A private X server for tests that need a GL context: Xvfb on a free display
// number, with Mesa's software rasteriser. Started once per test program.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

class XvfbServer {
 public:
  // Empty on success, else why there is no display.
  static std::string Start() {
    static XvfbServer server;
    return server.error_;
  }

 private:
  XvfbServer() {
    const std::string exe = Find("Xvfb");
    if (exe.empty()) {
      error_ = "Xvfb is not installed (scripts/install-deps installs it)";
      return;
    }
    namespace fs = std::filesystem;
    for (int n = 90 + static_cast<int>(getpid() % 50); n < 400; ++n) {
      const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
      const std::string sock = "/tmp/.X11-unix/X" + std::to_string(n);
      if (fs::exists(lock) || fs::exists(sock)) continue;
      const std::string display = ":" + std::to_string(n);
      pid_t pid = fork();
      if (pid == 0) {
        execl(exe.c_str(), "Xvfb", display.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
              static_cast<char*>(nullptr));
        _exit(127);
      }
      if (pid < 0) break;
      for (int i = 0; i < 100; ++i) {
        // The socket may be another test's server that won the race for
        // this number: ours only if the lock names our child.
        if (fs::exists(sock) && LockOwner(lock) == pid) {
          pid_ = pid;
          setenv("DISPLAY", display.c_str(), 1);
          setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
          setenv("SDL_AUDIODRIVER", "dummy", 1);
          KeepSoftwareDriverLoaded();
          return;
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) break;  // lost the race for this number
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
    error_ = "could not start Xvfb on a free display";
  }
  // The server's process id in its lock file ("/tmp/.Xn-lock"), or -1.
  static pid_t LockOwner(const std::string& lock) {
    std::ifstream in(lock);
    long owner = -1;
    if (!(in >> owner)) return -1;
    return static_cast<pid_t>(owner);
  }

  ~XvfbServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  // Mesa unloads its software driver when the program's last GL display
  // closes, and the blocks the driver's own globals still point to then look
  // leaked to LeakSanitizer, from a module it can no longer name. In the
  // sanitizer build the driver stays loaded for the whole test program, as it
  // does while a game runs, so those blocks stay reachable and any leak still
  // reported comes with a stack that names its library.
  static void KeepSoftwareDriverLoaded() {
#if defined(__SANITIZE_ADDRESS__)
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_LAZY | RTLD_NODELETE);
#endif
  }
  static std::string Find(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string p = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= p.size()) {
      std::size_t end = p.find(':', start);
      if (end == std::string::npos) end = p.size();
      const std::string candidate = p.substr(start, end - start) + "/" + name;
      if (access(candidate.c_str(), X_OK) == 0) return candidate;
      start = end + 1;
    }
    return {};
  }
  pid_t pid_ = -1;
  std::string error_;
};
