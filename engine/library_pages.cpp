#include "library_pages.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace velo {

namespace {

struct Release {
    const link_map* library = nullptr;
    std::size_t released = 0;
};

int releaseInObject(dl_phdr_info* info, std::size_t /*size*/, void* data) {
    auto* release = static_cast<Release*>(data);
    if (info->dlpi_addr != release->library->l_addr || info->dlpi_name == nullptr ||
        std::strcmp(info->dlpi_name, release->library->l_name) != 0) {
        return 0;
    }
    const auto page = static_cast<ElfW(Addr)>(sysconf(_SC_PAGESIZE));
    const auto roundDown = [page](ElfW(Addr) address) { return address & ~(page - 1); };
    const auto roundUp = [page, roundDown](ElfW(Addr) address) {
        return roundDown(address + page - 1);
    };
    // The relocated part is read-only too once the loader is done, but its pages are the
    // process's own copies: dropping them would lose the relocations.
    ElfW(Addr) relroStart = 0;
    ElfW(Addr) relroEnd = 0;
    for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        if (header.p_type == PT_GNU_RELRO) {
            relroStart = roundDown(info->dlpi_addr + header.p_vaddr);
            relroEnd = roundUp(info->dlpi_addr + header.p_vaddr + header.p_memsz);
        }
    }
    // Copied first: they sit in the first segment, and reading them while its pages go would
    // bring the first page straight back.
    const ElfW(Half) count = info->dlpi_phnum;
    ElfW(Phdr) headers[64];
    if (count > std::size(headers)) {
        return 1;
    }
    std::copy(info->dlpi_phdr, info->dlpi_phdr + count, headers);
    for (ElfW(Half) i = 0; i < count; ++i) {
        const ElfW(Phdr)& header = headers[i];
        if (header.p_type != PT_LOAD || (header.p_flags & (PF_W | PF_X)) != 0) {
            continue;
        }
        // Only whole pages of this segment's file contents: a page shared with a neighbouring
        // segment may hold code or written data.
        const ElfW(Addr) start = roundUp(info->dlpi_addr + header.p_vaddr);
        ElfW(Addr) end = roundDown(info->dlpi_addr + header.p_vaddr + header.p_filesz);
        if (relroStart < end && relroEnd > start) {
            end = std::max(start, relroStart);
        }
        if (end > start &&
            madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED) == 0) {
            release->released += end - start;
        }
    }
    return 1;
}

}  // namespace

std::size_t releaseReadOnlyDataPages(void* libraryHandle) {
    link_map* library = nullptr;
    if (libraryHandle == nullptr || dlinfo(libraryHandle, RTLD_DI_LINKMAP, &library) != 0 ||
        library == nullptr || library->l_name == nullptr) {
        return 0;
    }
    Release release{library};
    dl_iterate_phdr(&releaseInObject, &release);
    return release.released;
}

}  // namespace velo
