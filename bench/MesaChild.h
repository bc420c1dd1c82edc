// One benchmark run with Mesa's software OpenGL as the reference: the program's own
// benchmarks and Mesa's single-threaded llvmpipe in this process, then Mesa's softpipe
// in a child process of the same program (Mesa picks its driver once per process).
// RHM_NO_SOFTPIPE leaves the child out.
#pragma once

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BenchStart.h"

extern char** environ;

namespace benchsupport {

// registerOurs: the program's benchmarks; registerMesa(driver): the Mesa ones, named
// after the driver.
inline int RunWithMesaReference(int argc, char** argv, void (*registerOurs)(), void (*registerMesa)(const std::string&))
{
    std::vector<std::string> original(argv, argv + argc); // Initialize consumes its flags
    const char* child = std::getenv("RHM_MESA_CHILD");
    if (child != nullptr) {
        registerMesa(child);
    } else {
        setenv("LP_NUM_THREADS", "0", 1); // llvmpipe on the calling thread only
        unsetenv("GALLIUM_DRIVER");
        registerOurs();
        registerMesa("llvmpipe-1thread");
    }
    const int rc = RunRegistered(argc, argv);
    if (rc != 0) return rc;
    if (child == nullptr && std::getenv("RHM_NO_SOFTPIPE") == nullptr) {
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e) {
            if (std::strncmp(*e, "GALLIUM_DRIVER=", 15) != 0) {
                env.emplace_back(*e);
            }
        }
        env.emplace_back("GALLIUM_DRIVER=softpipe");
        env.emplace_back("RHM_MESA_CHILD=softpipe");
        std::vector<char*> envp;
        for (std::string& s : env) {
            envp.push_back(s.data());
        }
        envp.push_back(nullptr);
        std::vector<char*> args;
        for (std::string& a : original) {
            args.push_back(a.data());
        }
        args.push_back(nullptr);
        // The child's failure is the run's: a Mesa benchmark that aborts fails the smoke.
        pid_t pid = 0;
        if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, args.data(), envp.data()) != 0) return 1;
        int status = 0;
        if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return 1;
    }
    return 0;
}

} // namespace benchsupport
