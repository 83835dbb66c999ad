// Preloaded into a program under test, this makes writes to regular files fail from the N-th call
// on, as a full disk or a failing device would: the tests walk N over every write and sync that a
// save makes and check that the old file always survives.
//
// A child process is armed through its environment:
//   DIVAVEVIV_FAULT_OP=write|sync   which calls count (sync: fsync and fdatasync)
//   DIVAVEVIV_FAULT_AT=N            the first failing call, counting from 1
//   DIVAVEVIV_FAULT_ERRNO=ENOSPC|EIO
//   DIVAVEVIV_FAULT_COUNT_FILE=PATH the number of counted calls is written there at exit
// A test program that has the shim preloaded arms it in-process with OrgFaultShimArm.
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum Op { kNone, kWrite, kSync };

std::atomic<int> g_op{kNone};
std::atomic<long> g_failAt{0};
std::atomic<int> g_errno{ENOSPC};
std::atomic<long> g_count{0};
const char* g_countFile = nullptr;

using WriteFn = ssize_t (*)(int, const void*, size_t);
using SyncFn = int (*)(int);

bool IsWrittenRegularFile(int fd) {
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    const int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && (flags & O_ACCMODE) != O_RDONLY;
}

bool ShouldFail(Op op, int fd) {
    if (g_op.load() != op || !IsWrittenRegularFile(fd))
        return false;
    const long call = ++g_count;
    return g_failAt.load() > 0 && call >= g_failAt.load();
}

int ErrnoByName(const char* name) {
    if (name && std::strcmp(name, "EIO") == 0)
        return EIO;
    return ENOSPC;
}

void WriteCount() {
    if (!g_countFile)
        return;
    if (FILE* out = std::fopen(g_countFile, "w")) {
        std::fprintf(out, "%ld\n", g_count.load());
        std::fclose(out);
    }
}

__attribute__((constructor)) void ArmFromEnvironment() {
    const char* op = std::getenv("DIVAVEVIV_FAULT_OP");
    if (!op)
        return;
    g_op = std::strcmp(op, "sync") == 0 ? kSync : kWrite;
    const char* at = std::getenv("DIVAVEVIV_FAULT_AT");
    g_failAt = at ? std::atol(at) : 0;
    g_errno = ErrnoByName(std::getenv("DIVAVEVIV_FAULT_ERRNO"));
    g_countFile = std::getenv("DIVAVEVIV_FAULT_COUNT_FILE");
    if (g_countFile)
        std::atexit(WriteCount);
}

} // namespace

extern "C" {

// In-process control: op "write" or "sync", failAt 0 only counts.
void OrgFaultShimArm(const char* op, long failAt, int error) {
    g_count = 0;
    g_failAt = failAt;
    g_errno = error;
    g_op = std::strcmp(op, "sync") == 0 ? kSync : kWrite;
}

void OrgFaultShimDisarm() {
    g_op = kNone;
}

long OrgFaultShimCount() {
    return g_count.load();
}

ssize_t write(int fd, const void* data, size_t size) {
    static const auto real = reinterpret_cast<WriteFn>(dlsym(RTLD_NEXT, "write"));
    if (ShouldFail(kWrite, fd)) {
        errno = g_errno.load();
        return -1;
    }
    return real(fd, data, size);
}

int fsync(int fd) {
    static const auto real = reinterpret_cast<SyncFn>(dlsym(RTLD_NEXT, "fsync"));
    if (ShouldFail(kSync, fd)) {
        errno = g_errno.load();
        return -1;
    }
    return real(fd);
}

int fdatasync(int fd) {
    static const auto real = reinterpret_cast<SyncFn>(dlsym(RTLD_NEXT, "fdatasync"));
    if (ShouldFail(kSync, fd)) {
        errno = g_errno.load();
        return -1;
    }
    return real(fd);
}
}
