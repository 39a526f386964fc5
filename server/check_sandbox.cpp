#include "server/check_sandbox.h"

#include <fcntl.h>
#include <grp.h>
#include <linux/capability.h>
#include <pwd.h>
#include <sched.h>
#include <seccomp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace hop::server {
namespace {

bool WriteFile(const char* path, const std::string& text) {
    const int fd = open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    return ok;
}

bool Limit(int resource, rlim_t value) {
    const rlimit l{value, value};
    return setrlimit(resource, &l) == 0;
}

// The calls a headless replay makes: memory, time, threads and their locks, signals to itself,
// reading files, writing to its pipes.
constexpr int kAllowed[] = {
    SCMP_SYS(read),
    SCMP_SYS(readv),
    SCMP_SYS(pread64),
    SCMP_SYS(write),
    SCMP_SYS(writev),
    SCMP_SYS(close),
    SCMP_SYS(fstat),
    SCMP_SYS(newfstatat),
    SCMP_SYS(stat),
    SCMP_SYS(lstat),
    SCMP_SYS(statx),
    SCMP_SYS(lseek),
    SCMP_SYS(access),
    SCMP_SYS(faccessat),
    SCMP_SYS(faccessat2),
    SCMP_SYS(readlink),
    SCMP_SYS(readlinkat),
    SCMP_SYS(getcwd),
    SCMP_SYS(getdents64),
    SCMP_SYS(fcntl),
    SCMP_SYS(dup),
    SCMP_SYS(dup2),
    SCMP_SYS(dup3),
    SCMP_SYS(poll),
    SCMP_SYS(ppoll),
    SCMP_SYS(mmap),
    SCMP_SYS(munmap),
    SCMP_SYS(mprotect),
    SCMP_SYS(mremap),
    SCMP_SYS(brk),
    SCMP_SYS(madvise),
    SCMP_SYS(mincore),
    SCMP_SYS(futex),
    SCMP_SYS(set_robust_list),
    SCMP_SYS(get_robust_list),
    SCMP_SYS(rseq),
    SCMP_SYS(set_tid_address),
    SCMP_SYS(arch_prctl),
    SCMP_SYS(membarrier),
    SCMP_SYS(rt_sigaction),
    SCMP_SYS(rt_sigprocmask),
    SCMP_SYS(rt_sigreturn),
    SCMP_SYS(sigaltstack),
    SCMP_SYS(exit),
    SCMP_SYS(exit_group),
    SCMP_SYS(clock_gettime),
    SCMP_SYS(clock_getres),
    SCMP_SYS(gettimeofday),
    SCMP_SYS(time),
    SCMP_SYS(clock_nanosleep),
    SCMP_SYS(nanosleep),
    SCMP_SYS(sched_yield),
    SCMP_SYS(sched_getaffinity),
    SCMP_SYS(getrandom),
    SCMP_SYS(getpid),
    SCMP_SYS(gettid),
    SCMP_SYS(getppid),
    SCMP_SYS(getuid),
    SCMP_SYS(geteuid),
    SCMP_SYS(getgid),
    SCMP_SYS(getegid),
    SCMP_SYS(getrlimit),
    SCMP_SYS(prlimit64),
    SCMP_SYS(getrusage),
    SCMP_SYS(uname),
    SCMP_SYS(sysinfo),
};

// Calls that would reach outside the check: the child is killed when it tries one.
constexpr int kFatal[] = {
    SCMP_SYS(execve),
    SCMP_SYS(execveat),
    SCMP_SYS(fork),
    SCMP_SYS(vfork),
    SCMP_SYS(socket),
    SCMP_SYS(socketpair),
    SCMP_SYS(connect),
    SCMP_SYS(bind),
    SCMP_SYS(listen),
    SCMP_SYS(accept),
    SCMP_SYS(accept4),
    SCMP_SYS(sendto),
    SCMP_SYS(sendmsg),
    SCMP_SYS(ptrace),
    SCMP_SYS(process_vm_readv),
    SCMP_SYS(process_vm_writev),
    SCMP_SYS(unshare),
    SCMP_SYS(setns),
    SCMP_SYS(mount),
    SCMP_SYS(bpf),
    SCMP_SYS(io_uring_setup),
    SCMP_SYS(userfaultfd),
    SCMP_SYS(perf_event_open),
    SCMP_SYS(kill),
};

// One condition on a call's argument (spelled out: the library's macros leave a field to
// its default, which -Wmissing-field-initializers refuses).
scmp_arg_cmp Arg(unsigned arg, scmp_compare op, scmp_datum_t a, scmp_datum_t b = 0) {
    return scmp_arg_cmp{arg, op, a, b};
}

bool LoadFilter(std::string* error) {
    scmp_filter_ctx ctx = seccomp_init(SCMP_ACT_ERRNO(EPERM));
    if (!ctx) return (*error = "cannot make the seccomp filter", false);
    bool ok = true;
    for (int call : kAllowed) ok = ok && seccomp_rule_add(ctx, SCMP_ACT_ALLOW, call, 0) == 0;
    for (int call : kFatal) ok = ok && seccomp_rule_add(ctx, SCMP_ACT_KILL_PROCESS, call, 0) == 0;
    // Files for reading only: an open that could write or create is refused.
    // (O_TMPFILE holds O_DIRECTORY's bit, which reading a directory sets.)
    const scmp_datum_t writes =
        O_WRONLY | O_RDWR | O_CREAT | O_TRUNC | O_APPEND | (O_TMPFILE & ~O_DIRECTORY);
    ok = ok && seccomp_rule_add(ctx, SCMP_ACT_ALLOW, SCMP_SYS(openat), 1,
                                Arg(2, SCMP_CMP_MASKED_EQ, writes, 0)) == 0;
    ok = ok && seccomp_rule_add(ctx, SCMP_ACT_ALLOW, SCMP_SYS(open), 1,
                                Arg(1, SCMP_CMP_MASKED_EQ, writes, 0)) == 0;
    // Threads, not processes; clone3 passes its flags in memory a filter cannot read, so it
    // answers "not implemented" and the C library falls back to clone.
    ok = ok && seccomp_rule_add(ctx, SCMP_ACT_ALLOW, SCMP_SYS(clone), 1,
                                Arg(0, SCMP_CMP_MASKED_EQ, CLONE_THREAD, CLONE_THREAD)) == 0;
    ok = ok && seccomp_rule_add(ctx, SCMP_ACT_KILL_PROCESS, SCMP_SYS(clone), 1,
                                Arg(0, SCMP_CMP_MASKED_EQ, CLONE_THREAD, 0)) == 0;
    ok = ok && seccomp_rule_add(ctx, SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(clone3), 0) == 0;
    // Signals to itself only (abort, raise).
    const int self = getpid();
    ok = ok && seccomp_rule_add(ctx, SCMP_ACT_ALLOW, SCMP_SYS(tgkill), 1,
                                Arg(0, SCMP_CMP_EQ, static_cast<scmp_datum_t>(self))) == 0;
    // Naming its threads, nothing else of prctl.
    ok = ok && seccomp_rule_add(ctx, SCMP_ACT_ALLOW, SCMP_SYS(prctl), 1,
                                Arg(0, SCMP_CMP_EQ, PR_SET_NAME)) == 0;
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer runtime tells readable memory from unreadable by writing it into a pipe it
    // makes for the purpose; refused, every check of an object's type reads as a fault.
    ok = ok && seccomp_rule_add(ctx, SCMP_ACT_ALLOW, SCMP_SYS(pipe2), 0) == 0;
    ok = ok && seccomp_rule_add(ctx, SCMP_ACT_ALLOW, SCMP_SYS(pipe), 0) == 0;
#endif
    ok = ok && seccomp_load(ctx) == 0;
    seccomp_release(ctx);
    if (!ok) *error = "cannot load the seccomp filter";
    return ok;
}

}  // namespace

IsolationReport IsolateChecker(const std::string& user) {
    IsolationReport out;
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    if (geteuid() == 0) {
        out.ownNetwork = unshare(CLONE_NEWNET) == 0;
        const passwd* pw = getpwnam(user.c_str());
        if (!pw || pw->pw_uid == 0) {
            out.problem = "no unprivileged user \"" + user + "\" to run checks as";
            return out;
        }
        if (setgroups(0, nullptr) != 0 || setresgid(pw->pw_gid, pw->pw_gid, pw->pw_gid) != 0 ||
            setresuid(pw->pw_uid, pw->pw_uid, pw->pw_uid) != 0 || getuid() == 0) {
            out.problem = "cannot switch to the user \"" + user + "\": " + std::strerror(errno);
            return out;
        }
        out.droppedRoot = true;
        return out;
    }
    // Unprivileged: a user namespace that maps only ourselves, for the network namespace; then
    // every capability the new namespace gave is dropped again.
    if (unshare(CLONE_NEWUSER | CLONE_NEWNET) == 0) {
        WriteFile("/proc/self/setgroups", "deny");
        WriteFile("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1");
        WriteFile("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1");
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct none[2] = {};
        syscall(SYS_capset, &header, none);
        out.ownNetwork = true;
    }
    return out;
}

bool EnterCheckSandbox(const SandboxLimits& limits, int parent, std::string* error) {
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent)
        return (*error = "the checker parent is gone", false);
    if (syscall(SYS_close_range, 3u, ~0u, 0u) != 0)
        return (*error = "cannot close the inherited descriptors", false);
    bool ok = Limit(RLIMIT_CPU, static_cast<rlim_t>(limits.cpuSeconds)) && Limit(RLIMIT_NPROC, 0) &&
              Limit(RLIMIT_FSIZE, 0) && Limit(RLIMIT_CORE, 0) &&
              Limit(RLIMIT_NOFILE, static_cast<rlim_t>(limits.descriptors));
    if (limits.addressSpaceMiB > 0)
        ok = ok && Limit(RLIMIT_AS, static_cast<rlim_t>(limits.addressSpaceMiB) << 20);
    if (!ok) return (*error = "cannot set the check's resource limits", false);
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        return (*error = "cannot forbid new privileges", false);
    return LoadFilter(error);
}

}  // namespace hop::server
