// A library whose read-only constants span many pages, beside pages of relocated pointers and of
// values its static initialiser writes: what dropping its read-only pages must leave intact.
#include <cstddef>

namespace {

constexpr std::size_t kTableSize = 192 * 1024;
constexpr std::size_t kEntries = 4096;

struct Table {
    unsigned char bytes[kTableSize];
};

constexpr Table makeTable() {
    Table table{};
    for (std::size_t i = 0; i < kTableSize; ++i) {
        table.bytes[i] = static_cast<unsigned char>(i * 7 + 3);
    }
    return table;
}

constexpr Table kTable = makeTable();

// Pointers the loader relocates: read-only once it is done, but the process's own copies.
struct Pointers {
    const unsigned char* at[kEntries];
};

constexpr Pointers makePointers() {
    Pointers pointers{};
    for (std::size_t i = 0; i < kEntries; ++i) {
        pointers.at[i] = kTable.bytes + i * 8;
    }
    return pointers;
}

constexpr Pointers kPointers = makePointers();

// Initialised in the file, then written by the static initialiser.
int g_values[kEntries] = {1};

struct WriteValues {
    WriteValues() {
        for (std::size_t i = 0; i < kEntries; ++i) {
            g_values[i] = static_cast<int>(i) + 100;
        }
    }
} g_writeValues;

}  // namespace

extern "C" __attribute__((visibility("default"))) const unsigned char* fixtureTable() {
    return kTable.bytes;
}

extern "C" __attribute__((visibility("default"))) std::size_t fixtureTableSize() {
    return kTableSize;
}

extern "C" __attribute__((visibility("default"))) std::size_t fixtureEntries() {
    return kEntries;
}

extern "C" __attribute__((visibility("default"))) const unsigned char* fixturePointer(
    std::size_t index) {
    return kPointers.at[index];
}

extern "C" __attribute__((visibility("default"))) int fixtureValue(std::size_t index) {
    return g_values[index];
}
