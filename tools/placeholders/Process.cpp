/*
 * Finds a program and runs it to its end, blocking the calling thread meanwhile. runProcess does
 * no PATH search of its own, so a bare name has to go through findExecutable first.
 */
#include "tools/placeholders/Process.hpp"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace assets {

std::string findExecutable(std::string_view name)
{
    if (name.empty()) return {};
    // A name with a slash is a path already and is only checked, as a shell would do.
    if (name.find('/') != std::string_view::npos) {
        const std::string path(name);
        return access(path.c_str(), X_OK) == 0 ? path : std::string();
    }
    const char* pathVariable = std::getenv("PATH");
    const std::string_view dirs = pathVariable ? pathVariable : "/usr/local/bin:/usr/bin:/bin";
    std::size_t pos = 0;
    while (pos <= dirs.size()) {
        std::size_t end = dirs.find(':', pos);
        if (end == std::string_view::npos) end = dirs.size();
        const std::string_view dir = dirs.substr(pos, end - pos);
        pos = end + 1;
        // An empty PATH entry traditionally means the current directory; skipping it keeps the
        // result independent of where the tool is started.
        if (dir.empty()) continue;
        const std::string candidate = std::string(dir) + "/" + std::string(name);
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

int runProcess(const std::vector<std::string>& argv)
{
    if (argv.empty()) return -1;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // The pointers borrow the strings of argv, which outlive the spawn call. The cast only
    // satisfies the old C signature; the strings are not modified.
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;

    int status = 0;
    // A signal can interrupt the wait; giving up then would leave the child unreaped and its
    // status lost.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace assets
