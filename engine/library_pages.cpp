#include "library_pages.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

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

bool isFontFile(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos || path.size() - dot != 4) {
        return false;
    }
    char extension[4] = {};
    for (std::size_t i = 0; i < 3; ++i) {
        const char c = path[dot + 1 + i];
        extension[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    const std::string_view found(extension, 3);
    return found == "ttf" || found == "ttc" || found == "otf" || found == "otc";
}

}  // namespace

std::size_t releaseFontFilePages() {
    // Read whole before any page goes, so that the listing describes one state of the process.
    std::vector<std::pair<unsigned long, unsigned long>> ranges;
    if (FILE* maps = std::fopen("/proc/self/maps", "re")) {
        char* line = nullptr;
        std::size_t capacity = 0;
        ssize_t length = 0;
        while ((length = getline(&line, &capacity, maps)) > 0) {
            unsigned long start = 0;
            unsigned long end = 0;
            char permissions[5] = {};
            int pathAt = 0;
            if (std::sscanf(line, "%lx-%lx %4s %*s %*s %*s %n", &start, &end, permissions,
                            &pathAt) < 3 ||
                pathAt <= 0 || pathAt >= length) {
                continue;
            }
            std::string_view path(line + pathAt, static_cast<std::size_t>(length - pathAt));
            while (!path.empty() && (path.back() == '\n' || path.back() == ' ')) {
                path.remove_suffix(1);
            }
            // Private and read-only, as FreeType maps a face's file: every resident page is the
            // file's, none a copy the process wrote.
            if (std::strcmp(permissions, "r--p") == 0 && end > start && !path.empty() &&
                path.front() == '/' && isFontFile(path)) {
                ranges.emplace_back(start, end);
            }
        }
        std::free(line);
        std::fclose(maps);
    }
    std::size_t released = 0;
    for (const auto& [start, end] : ranges) {
        if (madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED) == 0) {
            released += end - start;
        }
    }
    return released;
}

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
