#include "json_file_preference_store.h"
#include "memory_preference_store.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <vector>

// Readable failure messages for Qt strings.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace corvanta {
namespace {

using Json = PreferenceStoreBase::Json;

QByteArray readBytes(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

Json readJson(const QString& path) {
    const QByteArray bytes = readBytes(path);
    return Json::parse(bytes.cbegin(), bytes.cend());
}

unsigned modeOf(const QString& path) {
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return info.st_mode & 07777;
}

// Counts the Qt warnings printed while it lives.
class WarningCounter {
public:
    WarningCounter() {
        s_count = 0;
        s_previous = qInstallMessageHandler(&WarningCounter::handle);
    }
    ~WarningCounter() { qInstallMessageHandler(s_previous); }

    int count() const { return s_count; }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (type == QtWarningMsg) {
            ++s_count;
        }
        if (s_previous != nullptr) {
            s_previous(type, context, text);
        }
    }

    static inline int s_count = 0;
    static inline QtMessageHandler s_previous = nullptr;
};

// One of each kind of change, for a store holding a = "kept" and n = 1.
struct Write {
    const char* logEntry;
    std::function<bool(PreferenceStore&)> run;
};

const std::vector<Write>& everyKindOfWrite() {
    static const std::vector<Write> writes = {
        {"setString:a", [](PreferenceStore& s) { return s.setString("a", "changed"); }},
        {"setString:new", [](PreferenceStore& s) { return s.setString("new", "value"); }},
        {"setBool:a", [](PreferenceStore& s) { return s.setBool("a", true); }},
        {"setInt:n", [](PreferenceStore& s) { return s.setInt("n", 2); }},
        {"setDouble:d", [](PreferenceStore& s) { return s.setDouble("d", 1.5); }},
        {"setStringList:a", [](PreferenceStore& s) { return s.setStringList("a", {"x"}); }},
        {"remove:a", [](PreferenceStore& s) { return s.remove("a"); }},
        {"clear", [](PreferenceStore& s) { return s.clear(); }},
    };
    return writes;
}

void expectUnchanged(const PreferenceStore& store, const char* after) {
    EXPECT_EQ(store.keys(), QStringList({"a", "n"})) << "after " << after;
    EXPECT_EQ(store.getString("a"), QStringLiteral("kept")) << "after " << after;
    EXPECT_EQ(store.getInt("n"), 1) << "after " << after;
}

class JsonFileStoreTest : public ::testing::Test {
protected:
    QString path(const QString& name = QStringLiteral("preferences.json")) const {
        return m_dir.filePath(name);
    }

    QStringList damagedCopies() const {
        return QDir(m_dir.path())
            .entryList({QStringLiteral("preferences.json.damaged-*")}, QDir::Files, QDir::Name);
    }

    QTemporaryDir m_dir;
};

TEST_F(JsonFileStoreTest, EveryTypeSurvivesAFreshStoreOnTheSameFile) {
    constexpr qint64 kLargest = std::numeric_limits<qint64>::max();
    constexpr qint64 kSmallest = std::numeric_limits<qint64>::min();
    const auto expectStoredValues = [&](const PreferenceStore& store) {
        EXPECT_EQ(store.keys(), QStringList({"word", "whole", "fraction", "largest", "smallest",
                                             "on", "off", "empty", "lists", "none"}));
        EXPECT_EQ(store.getString("word"), QStringLiteral("听写词汇"));
        EXPECT_EQ(store.getDouble("whole"), 3.0);
        EXPECT_EQ(store.getInt("whole"), std::nullopt);
        EXPECT_EQ(store.getDouble("fraction"), 0.1);
        EXPECT_EQ(store.getInt("largest"), kLargest);
        EXPECT_EQ(store.getInt("smallest"), kSmallest);
        EXPECT_EQ(store.getDouble("largest"), static_cast<double>(kLargest));
        EXPECT_EQ(store.getBool("on"), true);
        EXPECT_EQ(store.getBool("off"), false);
        EXPECT_EQ(store.getString("empty"), QString());
        EXPECT_EQ(store.getStringList("lists"), QStringList({"一", "", "two"}));
        EXPECT_EQ(store.getStringList("none"), QStringList());
    };

    // GIVEN a store that kept one value of every kind, the first key overwritten last
    JsonFilePreferenceStore writer(path());
    ASSERT_TRUE(writer.setString("word", "first"));
    ASSERT_TRUE(writer.setDouble("whole", 3.0));
    ASSERT_TRUE(writer.setDouble("fraction", 0.1));
    ASSERT_TRUE(writer.setInt("largest", kLargest));
    ASSERT_TRUE(writer.setInt("smallest", kSmallest));
    ASSERT_TRUE(writer.setBool("on", true));
    ASSERT_TRUE(writer.setBool("off", false));
    ASSERT_TRUE(writer.setString("empty", ""));
    ASSERT_TRUE(writer.setStringList("lists", {"一", "", "two"}));
    ASSERT_TRUE(writer.setStringList("none", {}));
    ASSERT_TRUE(writer.setString("word", QStringLiteral("听写词汇")));
    expectStoredValues(writer);

    // WHEN a new store reads the same file
    JsonFilePreferenceStore reader(path());

    // THEN it finds the same values, types and key order, and the text is stored as raw UTF-8
    EXPECT_TRUE(reader.lastLoadError().isEmpty());
    expectStoredValues(reader);
    EXPECT_TRUE(readBytes(path()).contains(QStringLiteral("听写词汇").toUtf8()));
}

TEST_F(JsonFileStoreTest, AValueReadsOnlyAsItsOwnType) {
    // Letters name the getters that answer: s string, b bool, i int, d double, l string list.
    const struct {
        const char* json;
        const char* readsAs;
    } cases[] = {
        {R"("1")", "s"},
        {R"("")", "s"},
        {"true", "b"},
        {"0", "id"},
        {"-7", "id"},
        {"9223372036854775807", "id"},
        {"-9223372036854775808", "id"},
        {"9223372036854775808", ""},
        {"3.5", "d"},
        {"3.0", "d"},
        {R"(["a"])", "l"},
        {"[]", "l"},
        {R"(["a", 1])", ""},
        {R"({"a": "b"})", ""},
        {"null", ""},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.json);
        // GIVEN a file holding one value
        writeBytes(path(), QByteArray(R"({"k": )") + entry.json + '}');

        // WHEN a store reads it
        JsonFilePreferenceStore store(path());

        // THEN only the getters of its type find it
        const QString readsAs = QString::fromLatin1(entry.readsAs);
        EXPECT_EQ(store.getString("k").has_value(), readsAs.contains('s'));
        EXPECT_EQ(store.getBool("k").has_value(), readsAs.contains('b'));
        EXPECT_EQ(store.getInt("k").has_value(), readsAs.contains('i'));
        EXPECT_EQ(store.getDouble("k").has_value(), readsAs.contains('d'));
        EXPECT_EQ(store.getStringList("k").has_value(), readsAs.contains('l'));
        EXPECT_EQ(store.contains("k"), !readsAs.isEmpty());
        EXPECT_EQ(store.keys().size(), readsAs.isEmpty() ? 0 : 1);
    }
}

TEST_F(JsonFileStoreTest, RemoveAndClearReachTheFile) {
    // GIVEN three stored keys
    JsonFilePreferenceStore store(path());
    ASSERT_TRUE(store.setInt("a", 1));
    ASSERT_TRUE(store.setInt("b", 2));
    ASSERT_TRUE(store.setInt("c", 3));

    // WHEN the middle one is removed, a missing one is removed, and the middle one comes back
    EXPECT_TRUE(store.remove("b"));
    EXPECT_EQ(JsonFilePreferenceStore(path()).keys(), QStringList({"a", "c"}));
    EXPECT_TRUE(store.remove("missing"));
    ASSERT_TRUE(store.setInt("b", 4));

    // THEN the returning key is stored last
    EXPECT_EQ(store.keys(), QStringList({"a", "c", "b"}));
    EXPECT_EQ(JsonFilePreferenceStore(path()).keys(), QStringList({"a", "c", "b"}));

    // WHEN the store is cleared
    EXPECT_TRUE(store.clear());

    // THEN the file holds an empty object
    EXPECT_TRUE(store.keys().isEmpty());
    EXPECT_EQ(readJson(path()), Json::object());
}

TEST_F(JsonFileStoreTest, AMissingFileIsAnEmptyStoreAndReadingCreatesNothing) {
    // GIVEN a path in a folder that does not exist
    const QString file = path("profile/preferences.json");

    // WHEN a store opens it
    JsonFilePreferenceStore store(file);

    // THEN it is empty without an error, and nothing appeared on disk
    EXPECT_TRUE(store.keys().isEmpty());
    EXPECT_TRUE(store.lastLoadError().isEmpty());
    EXPECT_TRUE(store.reload());
    EXPECT_FALSE(QFileInfo::exists(path("profile")));
}

TEST_F(JsonFileStoreTest, ANonFiniteDoubleIsRefused) {
    // GIVEN a store with one value
    JsonFilePreferenceStore store(path());
    ASSERT_TRUE(store.setDouble("d", 1.5));

    for (const double value : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        // WHEN a value JSON cannot hold is stored
        // THEN it is refused and memory and file keep the old value
        EXPECT_FALSE(store.setDouble("d", value)) << value;
        EXPECT_EQ(store.getDouble("d"), 1.5);
        EXPECT_EQ(JsonFilePreferenceStore(path()).getDouble("d"), 1.5);
    }
}

TEST_F(JsonFileStoreTest, ReloadPicksUpAnotherWriterAndRecoversFromDamage) {
    // GIVEN a store open on a file that another store then changes
    JsonFilePreferenceStore store(path());
    ASSERT_TRUE(store.setString("a", "old"));
    {
        JsonFilePreferenceStore other(path());
        ASSERT_TRUE(other.setString("a", "new"));
        ASSERT_TRUE(other.setInt("b", 2));
    }

    // WHEN it reloads
    // THEN it sees the other writer's values
    EXPECT_TRUE(store.reload());
    EXPECT_EQ(store.getString("a"), QStringLiteral("new"));
    EXPECT_EQ(store.getInt("b"), 2);

    // WHEN the file is damaged, reloaded, replaced by a good one and reloaded again
    writeBytes(path(), "{oops");
    EXPECT_FALSE(store.reload());
    EXPECT_TRUE(store.keys().isEmpty());
    EXPECT_FALSE(store.lastLoadError().isEmpty());
    writeBytes(path(), R"({"c": true})");

    // THEN the error is gone and the good values are read
    EXPECT_TRUE(store.reload());
    EXPECT_TRUE(store.lastLoadError().isEmpty());
    EXPECT_EQ(store.keys(), QStringList({"c"}));
}

TEST_F(JsonFileStoreTest, EntriesOfUnknownTypesSurviveEveryWrite) {
    const Json future = Json::parse(R"({
        "layout": {"columns": [1, {"x": null}], "name": "wide"},
        "mixed": ["a", 2],
        "nothing": null,
        "huge": 18446744073709551615
    })");
    const auto expectFutureEntriesKept = [&](const char* after) {
        const Json written = readJson(path());
        for (auto it = future.begin(); it != future.end(); ++it) {
            ASSERT_TRUE(written.contains(it.key())) << it.key() << " after " << after;
            EXPECT_EQ(written.at(it.key()), it.value()) << it.key() << " after " << after;
        }
    };

    // GIVEN a file that a later version wrote, with entries this one does not understand
    Json file = future;
    file["name"] = "old";
    file["count"] = 1;
    writeBytes(path(), QByteArray::fromStdString(file.dump()));
    JsonFilePreferenceStore store(path());
    EXPECT_EQ(store.keys(), QStringList({"name", "count"}));
    EXPECT_FALSE(store.contains("layout"));

    // WHEN known values are changed, removed and cleared, and an unknown one is removed
    // THEN the unknown entries are written back unchanged
    ASSERT_TRUE(store.setString("name", "new"));
    expectFutureEntriesKept("setString");
    ASSERT_TRUE(store.remove("count"));
    expectFutureEntriesKept("remove");
    ASSERT_TRUE(store.remove("layout"));
    expectFutureEntriesKept("remove of an unknown entry");
    ASSERT_TRUE(store.clear());
    expectFutureEntriesKept("clear");
    EXPECT_TRUE(store.keys().isEmpty());

    // WHEN a value is stored under the key of an unknown entry
    // THEN it replaces that entry
    ASSERT_TRUE(store.setString("mixed", "now text"));
    EXPECT_EQ(JsonFilePreferenceStore(path()).getString("mixed"), QStringLiteral("now text"));
}

TEST_F(JsonFileStoreTest, AFailedWriteLeavesMemoryAsItIsOnDisk) {
    // GIVEN a store with values whose folder is then replaced by a regular file
    const QString folder = path("profile");
    JsonFilePreferenceStore store(folder + "/preferences.json");
    ASSERT_TRUE(store.setString("a", "kept"));
    ASSERT_TRUE(store.setInt("n", 1));
    ASSERT_TRUE(QDir(folder).removeRecursively());
    writeBytes(folder, "a file where the folder was");

    for (const Write& write : everyKindOfWrite()) {
        // WHEN a change is attempted
        // THEN it fails and the values stay as stored
        EXPECT_FALSE(write.run(store)) << write.logEntry;
        expectUnchanged(store, write.logEntry);
    }
}

TEST_F(JsonFileStoreTest, TheFileIsPrivateAndCreatedFoldersToo) {
    // GIVEN a shared folder, and a store file two missing folders below it
    const QString shared = path("shared");
    ASSERT_TRUE(QDir().mkdir(shared));
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0755), 0);
    const QString file = shared + "/corvanta/profile/preferences.json";
    JsonFilePreferenceStore store(file);

    // WHEN it writes
    ASSERT_TRUE(store.setBool("a", true));

    // THEN the file is owner-only, the folders it made are too, and the shared one is untouched
    EXPECT_EQ(modeOf(file), 0600u);
    EXPECT_EQ(modeOf(shared + "/corvanta"), 0700u);
    EXPECT_EQ(modeOf(shared + "/corvanta/profile"), 0700u);
    EXPECT_EQ(modeOf(shared), 0755u);

    // WHEN the file was opened up by someone and the store writes again
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0644), 0);
    ASSERT_TRUE(store.setBool("a", false));

    // THEN it is owner-only again
    EXPECT_EQ(modeOf(file), 0600u);
}

struct DamagedContent {
    const char* name;
    QByteArray bytes;
};

// Keeps the listed test names stable: gtest would print the bytes of the struct.
void PrintTo(const DamagedContent& content, std::ostream* out) {
    *out << content.name;
}

class DamagedFileTest : public JsonFileStoreTest,
                        public ::testing::WithParamInterface<DamagedContent> {};

TEST_P(DamagedFileTest, IsMovedAsideAndTheStoreStartsEmpty) {
    // GIVEN a preference file that is not a JSON object
    const QByteArray damaged = GetParam().bytes;
    writeBytes(path(), damaged);
    WarningCounter warnings;

    // WHEN a store opens it
    JsonFilePreferenceStore store(path());

    // THEN the store is empty, says why, and warned once
    EXPECT_TRUE(store.keys().isEmpty());
    EXPECT_FALSE(store.lastLoadError().isEmpty());
    EXPECT_EQ(warnings.count(), 1);

    // AND the bytes were moved aside unchanged
    const QStringList copies = damagedCopies();
    ASSERT_EQ(copies.size(), 1);
    const QRegularExpression name(R"(^preferences\.json\.damaged-\d{8}-\d{6}$)");
    EXPECT_TRUE(name.match(copies.front()).hasMatch()) << copies.front().toStdString();
    EXPECT_EQ(readBytes(path(copies.front())), damaged);
    EXPECT_FALSE(QFileInfo::exists(path()));

    // AND the store works, leaving the copy alone
    ASSERT_TRUE(store.setString("k", "v"));
    JsonFilePreferenceStore reader(path());
    EXPECT_EQ(reader.getString("k"), QStringLiteral("v"));
    EXPECT_TRUE(reader.lastLoadError().isEmpty());
    EXPECT_EQ(damagedCopies(), copies);
    EXPECT_EQ(readBytes(path(copies.front())), damaged);
}

constexpr char kGarbage[] = "\x00\xff\xfe{ not json";

// A file nested depth levels deep: the object, then arrays in one of its members.
QByteArray nestedMember(int depth) {
    --depth;
    return "{\"route\": \"x\", \"deep\": " + QByteArray(depth, '[') + QByteArray(depth, ']') + "}";
}

INSTANTIATE_TEST_SUITE_P(
    Contents, DamagedFileTest,
    ::testing::Values(DamagedContent{"Garbage", QByteArray(kGarbage, sizeof(kGarbage) - 1)},
                      DamagedContent{"Truncated", R"({"a": 1, "b": )"},
                      DamagedContent{"TopLevelArray", R"(["a", "b"])"},
                      DamagedContent{"TopLevelString", R"("just text")"},
                      DamagedContent{"Empty", QByteArray()},
                      DamagedContent{"NestedPastTheLimit", nestedMember(513)},
                      DamagedContent{"NestedTwoHundredThousandDeep", nestedMember(200000)}),
    [](const ::testing::TestParamInfo<DamagedContent>& info) { return info.param.name; });

TEST_F(JsonFileStoreTest, NestingUpToTheLimitReadsAndSurvivesEveryWrite) {
    // GIVEN a file with a member nested as deep as the readers allow
    writeBytes(path(), nestedMember(512));

    // WHEN a store opens it and removes another key (every write copies the values)
    JsonFilePreferenceStore store(path());
    ASSERT_TRUE(store.lastLoadError().isEmpty()) << store.lastLoadError().toStdString();
    ASSERT_TRUE(store.remove("route"));

    // THEN the nested member is still there, on disk too
    EXPECT_TRUE(damagedCopies().isEmpty());
    const Json written = readJson(path());
    EXPECT_FALSE(written.contains("route"));
    EXPECT_TRUE(written.contains("deep"));
    JsonFilePreferenceStore reader(path());
    EXPECT_TRUE(reader.lastLoadError().isEmpty());
}

TEST_F(JsonFileStoreTest, ADamagedCopyNeverReplacesAnEarlierOne) {
    // GIVEN earlier damaged copies under every name the next half minute could give
    const QDateTime now = QDateTime::currentDateTime();
    QStringList earlier;
    for (int second = -1; second <= 30; ++second) {
        const QString copy = path() + ".damaged-" + now.addSecs(second).toString("yyyyMMdd-HHmmss");
        writeBytes(copy, "earlier " + QByteArray::number(second));
        earlier.append(copy);
    }
    writeBytes(path(), "{broken");

    // WHEN a store opens the damaged file
    JsonFilePreferenceStore store(path());

    // THEN the earlier copies are intact and the new one carries a counter
    for (int second = -1; second <= 30; ++second) {
        EXPECT_EQ(readBytes(earlier.at(second + 1)), "earlier " + QByteArray::number(second));
    }
    const QStringList copies = damagedCopies().filter(QRegularExpression(R"(-\d{6}-\d+$)"));
    ASSERT_EQ(copies.size(), 1);
    EXPECT_TRUE(copies.front().endsWith("-2")) << copies.front().toStdString();
    EXPECT_EQ(readBytes(path(copies.front())), "{broken");
}

TEST(MemoryPreferenceStoreTest, FailedWritesChangeNothingAndAreLogged) {
    // GIVEN a memory store with values, told to fail its writes
    MemoryPreferenceStore store;
    ASSERT_TRUE(store.setString("a", "kept"));
    ASSERT_TRUE(store.setInt("n", 1));
    store.clearWriteLog();
    store.setFailWrites(true);

    // WHEN every kind of change is attempted
    QStringList expectedLog;
    for (const Write& write : everyKindOfWrite()) {
        // THEN each fails and the values stay as they were
        EXPECT_FALSE(write.run(store)) << write.logEntry;
        expectUnchanged(store, write.logEntry);
        expectedLog.append(QString::fromLatin1(write.logEntry));
    }

    // AND the log lists every request in order
    EXPECT_EQ(store.writeLog(), expectedLog);

    // WHEN writes work again
    store.setFailWrites(false);

    // THEN they take effect and are logged too
    EXPECT_TRUE(store.remove("a"));
    EXPECT_EQ(store.keys(), QStringList({"n"}));
    EXPECT_EQ(store.writeLog().last(), QStringLiteral("remove:a"));
}

}  // namespace
}  // namespace corvanta
