#pragma once
// Runs the `bridal` program as a user starts it from a shell, with its output captured, for
// the black-box tests of the hosts.

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace hosttest {

struct ProcessResult {
    int status = -1;  // the exit status, or 128 + signal
    std::string out;
    std::string err;
};

inline std::string readText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Starts `program` with `args` in `workDir`, its output going to files there, its stop signals at
// their default action; `extraEnv` entries ("NAME=value") are added to the environment and
// `unsetEnv` names are left out of it. Standard output goes to `stdoutPath` when one is given (a
// device such as /dev/full). Returns the process id, or -1.
inline pid_t startProcess(const std::string& program, const std::vector<std::string>& args,
                          const std::filesystem::path& workDir, const std::vector<std::string>& extraEnv = {},
                          const std::vector<std::string>& unsetEnv = {},
                          const std::filesystem::path& stdoutPath = {})
{
    const std::filesystem::path outPath = stdoutPath.empty() ? workDir / "stdout.txt" : stdoutPath;
    const std::filesystem::path errPath = workDir / "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // A test runner started in the background may ignore SIGINT; the program under test must not.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&defaults, signal);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    std::vector<std::string> argStore{program};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<std::string> envStore;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        bool drop = false;
        for (const std::string& name : unsetEnv)
            drop = drop || entry.rfind(name + "=", 0) == 0;
        if (!drop) envStore.push_back(entry);
    }
    envStore.insert(envStore.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> envp;
    for (std::string& e : envStore)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Waits for a process startProcess started in `workDir` and reads what it wrote.
inline ProcessResult finishProcess(pid_t pid, const std::filesystem::path& workDir)
{
    ProcessResult result;
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid)
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = readText(workDir / "stdout.txt");
    result.err = readText(workDir / "stderr.txt");
    return result;
}

// Runs `program` to its end (startProcess, then finishProcess); with `stdoutPath`, `out` is what
// stdout.txt in `workDir` holds, if anything.
inline ProcessResult runProcess(const std::string& program, const std::vector<std::string>& args,
                                const std::filesystem::path& workDir,
                                const std::vector<std::string>& extraEnv = {},
                                const std::vector<std::string>& unsetEnv = {},
                                const std::filesystem::path& stdoutPath = {})
{
    return finishProcess(startProcess(program, args, workDir, extraEnv, unsetEnv, stdoutPath), workDir);
}

inline ProcessResult runBridal(const std::vector<std::string>& args, const std::filesystem::path& workDir,
                               const std::filesystem::path& stdoutPath = {})
{
    return runProcess(BRIDAL_EXECUTABLE, args, workDir, {}, {}, stdoutPath);
}

// A fresh folder per test, named after it and removed afterwards, for the runs' files.
class ProcessTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : name)
            if (c == '/') c = '_';
        // The process id keeps runs from several build folders apart.
        dir_ = std::filesystem::temp_directory_path() /
               ("bridal-host-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path write(const std::string& name, const std::string& text) const
    {
        const std::filesystem::path path = dir_ / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    std::filesystem::path dir_;
};

}  // namespace hosttest
