#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

#include "library_pages.h"

namespace {

using TableFunction = const unsigned char* (*)();
using SizeFunction = std::size_t (*)();
using PointerFunction = const unsigned char* (*)(std::size_t);
using ValueFunction = int (*)(std::size_t);

// The resident size, in kB, of the mapping that holds the address.
long residentKiBAt(const void* address) {
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return -1;
    }
    const auto target = reinterpret_cast<std::uintptr_t>(address);
    bool inside = false;
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        const QByteArray range = line.left(line.indexOf(' '));
        const int dash = range.indexOf('-');
        bool startOk = false;
        bool endOk = false;
        const auto start = range.left(dash).toULongLong(&startOk, 16);
        const auto end = range.mid(dash + 1).toULongLong(&endOk, 16);
        if (dash > 0 && startOk && endOk) {
            inside = start <= target && target < end;
        } else if (inside && line.startsWith("Rss:")) {
            return line.mid(4).trimmed().split(' ').constFirst().toLong();
        }
    }
    return -1;
}

TEST(LibraryPages, DropsTouchedReadOnlyDataAndKeepsWhatTheLoaderWrote) {
    // GIVEN an opened library whose constant table has been read through
    void* library = dlopen(VELO_READ_ONLY_PAGES_FIXTURE, RTLD_LAZY | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    const auto table = reinterpret_cast<TableFunction>(dlsym(library, "fixtureTable"))();
    const std::size_t size = reinterpret_cast<SizeFunction>(dlsym(library, "fixtureTableSize"))();
    const std::size_t entries = reinterpret_cast<SizeFunction>(dlsym(library, "fixtureEntries"))();
    const auto pointer = reinterpret_cast<PointerFunction>(dlsym(library, "fixturePointer"));
    const auto value = reinterpret_cast<ValueFunction>(dlsym(library, "fixtureValue"));
    const auto tableIsIntact = [table, size] {
        for (std::size_t i = 0; i < size; ++i) {
            if (table[i] != static_cast<unsigned char>(i * 7 + 3)) {
                return false;
            }
        }
        return true;
    };
    ASSERT_TRUE(tableIsIntact());
    ASSERT_GE(residentKiBAt(table), static_cast<long>(size / 1024) - 8);

    // WHEN its read-only pages are dropped
    EXPECT_GE(velo::releaseReadOnlyDataPages(library), size - 8192);

    // THEN the table's mapping holds no resident page until it is read again (but the partial
    // page at the segment's end, which is kept)
    EXPECT_LE(residentKiBAt(table), 4);
    // AND everything reads as before: the constants from the file, the relocated pointers and
    // the values the static initialiser wrote from the process's own pages
    EXPECT_TRUE(tableIsIntact());
    for (std::size_t i = 0; i < entries; ++i) {
        ASSERT_EQ(pointer(i), table + i * 8) << "pointer " << i;
        ASSERT_EQ(value(i), static_cast<int>(i) + 100) << "value " << i;
    }
}

TEST(LibraryPages, DropsReadOnlyFontFileMappingsOnly) {
    // GIVEN files mapped privately and read through: fonts read-only, a font whose pages the
    // process wrote, and another kind of file read-only
    struct Mapping {
        const char* name;
        bool written;
        bool dropped;
        unsigned char* bytes = nullptr;
    };
    std::vector<Mapping> mappings{
        {"face.ttc", false, true},
        {"FACE.OTF", false, true},
        {"copied.ttf", true, false},
        {"table.bin", false, false},
    };
    constexpr std::size_t kSize = 256 * 1024;
    const auto expected = [](std::size_t i) { return static_cast<unsigned char>(i * 13 + 5); };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (Mapping& mapping : mappings) {
        QFile file(folder.filePath(QString::fromLatin1(mapping.name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QByteArray contents(kSize, Qt::Uninitialized);
        for (std::size_t i = 0; i < kSize; ++i) {
            contents[static_cast<qsizetype>(i)] = static_cast<char>(expected(i));
        }
        ASSERT_EQ(file.write(contents), static_cast<qint64>(kSize));
        file.close();
        const int descriptor = ::open(QFile::encodeName(file.fileName()).constData(), O_RDONLY);
        ASSERT_GE(descriptor, 0);
        void* address = mmap(nullptr, kSize, PROT_READ | (mapping.written ? PROT_WRITE : 0),
                             MAP_PRIVATE, descriptor, 0);
        ::close(descriptor);
        ASSERT_NE(address, MAP_FAILED);
        mapping.bytes = static_cast<unsigned char*>(address);
        unsigned sum = 0;
        for (std::size_t i = 0; i < kSize; ++i) {
            sum += mapping.bytes[i];
        }
        EXPECT_NE(sum, 0U);
        if (mapping.written) {
            for (std::size_t i = 0; i < kSize; i += 4096) {
                mapping.bytes[i] = 0xEE;
            }
        }
        ASSERT_GE(residentKiBAt(mapping.bytes), static_cast<long>(kSize / 1024));
    }

    // WHEN the font files' pages are dropped
    EXPECT_GE(velo::releaseFontFilePages(), 2 * kSize);

    // THEN only the read-only fonts' mappings lost their pages, and every mapping reads as
    // before, the written copies included
    for (const Mapping& mapping : mappings) {
        SCOPED_TRACE(mapping.name);
        if (mapping.dropped) {
            EXPECT_EQ(residentKiBAt(mapping.bytes), 0);
        } else {
            EXPECT_GE(residentKiBAt(mapping.bytes), static_cast<long>(kSize / 1024));
        }
        for (std::size_t i = 0; i < kSize; ++i) {
            const unsigned char want = mapping.written && i % 4096 == 0 ? 0xEE : expected(i);
            ASSERT_EQ(mapping.bytes[i], want) << "byte " << i;
        }
        munmap(mapping.bytes, kSize);
    }
}

}  // namespace
