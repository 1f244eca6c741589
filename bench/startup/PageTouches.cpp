// Preloaded into the app (order-startup-sections): finds the order in which the start-up first
// touches each page of the program's code and read-only data. The pages are made inaccessible
// before the program's own initialisers run; each first touch faults, is recorded with the
// monotonic clock and opened again. At exit the list goes to $BRINDLECAP_PAGE_TOUCHES, a line
// "OFFSET NS" per page (the offset from the program's load address, in hex). A system call handed
// such a page before the program reads it would fail instead: good enough for a layout.
#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <link.h>
#include <sys/mman.h>

namespace {
struct Range {
    uintptr_t begin, end;
    int protection;
};
Range ranges[8];
int rangeCount = 0;
uintptr_t loadAddress = 0;

struct Touch {
    uintptr_t offset;
    long long ns;
};
constexpr int maxTouches = 1 << 17;
Touch touches[maxTouches];
std::atomic_int touchCount{0};
struct sigaction previous;

void OnFault(int signal, siginfo_t *info, void *context)
{
    const uintptr_t page = reinterpret_cast<uintptr_t>(info->si_addr) & ~uintptr_t(4095);
    for (int i = 0; i < rangeCount; ++i) {
        if (page < ranges[i].begin || page >= ranges[i].end)
            continue;
        mprotect(reinterpret_cast<void *>(page), 4096, ranges[i].protection);
        const int at = touchCount.fetch_add(1);
        if (at < maxTouches) {
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            touches[at] = {page - loadAddress, now.tv_sec * 1000000000LL + now.tv_nsec};
        }
        return;
    }
    // A real fault: let it end the program as it would have.
    sigaction(SIGSEGV, &previous, nullptr);
    raise(signal);
}

int FindProgram(dl_phdr_info *info, size_t, void *)
{
    if (info->dlpi_name && info->dlpi_name[0])
        return 0; // a library; the program comes first with an empty name
    loadAddress = info->dlpi_addr;
    for (int i = 0; i < info->dlpi_phnum && rangeCount < 8; ++i) {
        const ElfW(Phdr) &segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD || (segment.p_flags & PF_W))
            continue;
        const uintptr_t begin = (loadAddress + segment.p_vaddr) & ~uintptr_t(4095);
        const uintptr_t end = (loadAddress + segment.p_vaddr + segment.p_memsz + 4095) & ~uintptr_t(4095);
        ranges[rangeCount++] = {begin, end, PROT_READ | ((segment.p_flags & PF_X) ? PROT_EXEC : 0)};
    }
    return 1;
}

void Write()
{
    const char *path = std::getenv("BRINDLECAP_PAGE_TOUCHES");
    FILE *out = path ? std::fopen(path, "w") : nullptr;
    if (!out)
        return;
    const int count = std::min(touchCount.load(), maxTouches);
    for (int i = 0; i < count; ++i)
        std::fprintf(out, "%lx %lld\n", static_cast<unsigned long>(touches[i].offset), touches[i].ns);
    std::fclose(out);
}

__attribute__((constructor)) void Start()
{
    if (!std::getenv("BRINDLECAP_PAGE_TOUCHES"))
        return;
    unsetenv("LD_PRELOAD"); // not the programs the app starts
    dl_iterate_phdr(FindProgram, nullptr);
    struct sigaction action{};
    action.sa_sigaction = OnFault;
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigaction(SIGSEGV, &action, &previous);
    std::atexit(Write);
    for (int i = 0; i < rangeCount; ++i)
        mprotect(reinterpret_cast<void *>(ranges[i].begin), ranges[i].end - ranges[i].begin, PROT_NONE);
}
} // namespace
