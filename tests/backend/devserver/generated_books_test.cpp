/*
 * Starts real servers and checks, through raw requests, which books they list and which words a
 * section holds. The helpers form a chain: one fetches the catalogue, one picks an entry out of it
 * by corpus name, and one goes from a book's index to the words of a single section. The first
 * test reads a folder of generated books that has to exist beforehand. The second writes its own
 * small folder and runs two servers one after the other on the same state folder.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <map>
#include <set>

#include "devserver_fixture.h"
#include "raw_backend_client.h"

using corvanta::testing::DevServer;
using corvanta::testing::RawBackendClient;
using Json = nlohmann::ordered_json;

namespace {

// The reply's code is not checked here, so a caller has to notice a refusal from the data itself,
// as the first test does with is_array.
Json onlineBooks(RawBackendClient& client, const char* type) {
    return client.postForm("/corpus/v2/online-books", Json{{"type", type}}).body["data"];
}

// Takes two requests, because words are fetched by corpus_id and only the index links a book's
// name to its ids. The position counts from zero.
Json sectionWords(RawBackendClient& client, const std::string& corpusName, std::size_t at) {
    const Json index =
        client.postForm("/corpus/v2/book-index", Json{{"corpus_name", corpusName}, {"type", ""}})
            .body["data"];
    // The index is const, and reading a const array past its end is undefined. With 9 sections,
    // position 9 gives an empty array here, which the callers' size checks then report.
    if (!index.is_array() || index.size() <= at) {
        return Json::array();
    }
    return client
        .postForm("/corpus/get-corpus-by-id", Json{{"corpus_id", index[at].value("corpus_id", "")},
                                                   {"old_cloud_time", 0},
                                                   {"trans_language", "zh_cn"},
                                                   {"trans_languages", {"zh_cn"}}})
        .body["data"]["words_data"];
}

// The result points into the given catalogue, so that must be a named variable that outlives the
// pointer, not a temporary. The first match wins, and no match gives nullptr.
const Json* bookNamed(const Json& books, const std::string& corpusName) {
    for (const Json& book : books) {
        if (book.value("corpus_name", "") == corpusName) {
            return &book;
        }
    }
    return nullptr;
}

// A failed ASSERT leaves only this helper, not the test that called it. WriteOnly empties an
// existing file, which the second test relies on to rebuild its book, and the file is closed on
// return, before a server reads it.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// Only the first word varies. Two books made here share their corpus_name and update_time, so
// nothing but the content tells a rebuilt one from the old.
QByteArray smallBook(const char* firstWord) {
    // A braced list whose items are all pairs starting with a string becomes an object; the extra
    // braces around it make an array with that one object, as for chapters, sections and words.
    const Json book{{"corpus_name", "tiny-german"},
                    {"name", "Tiny German"},
                    {"language", "german"},
                    {"type", "word"},
                    {"trans_languages", {"en"}},
                    {"update_time", 1767225600},
                    {"chapters",
                     {{{"chapter_name", "Home"},
                       {"sections",
                        {{{"name", "Home 1"},
                          {"words",
                           {{{"word", firstWord},
                             {"phonetic", "/hˈaʊs/"},
                             {"trans_str", "n. (das) house"},
                             {"sentence",
                              {{{"sentence", "ein Haus bauen"},
                                {"translation", "build a house"},
                                {"test", "FreeDict"}}}}}}}}}}}}}};
    return QByteArray::fromStdString(book.dump());
}

}  // namespace

TEST(GeneratedBooksTest, TheStandInServesTheGeneratedBooksDownToPhoneticsAndExamples) {
    // GIVEN the books scripts/setup built from open word data
    ASSERT_TRUE(QFile::exists(DevServer::generatedBooksDir() + QStringLiteral("/.key")))
        << "run scripts/setup first: it builds " << DevServer::generatedBooksDir().toStdString();
    DevServer server(DevServer::Books::WithGenerated);
    ASSERT_TRUE(server.isRunning()) << server.startError().toStdString();
    RawBackendClient client(server);

    // WHEN the word books are listed
    const Json words = onlineBooks(client, "word");

    // THEN the demo book of 90 words stays, beside five generated books in English and German
    // that hold a few thousand words
    ASSERT_TRUE(words.is_array());
    const Json* everyday = bookNamed(words, "everyday-english-words");
    ASSERT_NE(everyday, nullptr);
    EXPECT_EQ(everyday->value("words_number", 0), 90);
    // The last column is searched for anywhere in the translation: "n. (" is found in "n. (das)
    // house", while "." accepts any text with a full stop.
    const struct {
        const char* corpusName;
        const char* language;
        const char* translationScript;  // a few bytes every translation of the book holds
    } generated[] = {
        {"english-nouns-core", "english", "n. "},
        {"english-verbs-core", "english", "v. "},
        {"english-adjectives-adverbs-core", "english", "."},
        {"german-nouns-core", "german", "n. ("},
        {"german-verbs-adjectives-core", "german", "."},
    };
    long long total = 0;
    for (const auto& expected : generated) {
        SCOPED_TRACE(expected.corpusName);
        const Json* book = bookNamed(words, expected.corpusName);
        ASSERT_NE(book, nullptr);
        EXPECT_EQ(book->value("language", ""), expected.language);
        EXPECT_GE(book->value("words_number", 0), 300);
        total += book->value("words_number", 0);
        // The licence's attribution travels with the book.
        const std::string description = book->value("description", "");
        EXPECT_NE(description.find("WordNet"), std::string::npos) << description;

        // AND a section's words come with phonetics and translations, and examples that reach
        // the client
        const Json section = sectionWords(client, expected.corpusName, 0);
        ASSERT_FALSE(section.empty());
        EXPECT_LE(section.size(), 20u);
        int withExamples = 0;
        for (const Json& word : section) {
            EXPECT_FALSE(word.value("word", "").empty());
            const std::string phonetic = word.value("phonetic", "");
            // The size is tested first because front and back are undefined on an empty string. It
            // must exceed 2, or a bare "//" with no sound between the slashes would pass.
            EXPECT_TRUE(phonetic.size() > 2 && phonetic.front() == '/' && phonetic.back() == '/')
                << word.value("word", "") << " " << phonetic;
            EXPECT_NE(word.value("trans_str", "").find(expected.translationScript), std::string::npos)
                << word.value("word", "");
            // The contains test has to come first, since looking up a missing key in a const
            // object is undefined. A word without an example is allowed; one in the section is
            // enough.
            if (word.contains("sentence") && !word["sentence"].empty()) {
                ++withExamples;
                EXPECT_FALSE(word["sentence"][0].value("sentence", "").empty());
            }
        }
        EXPECT_GT(withExamples, 0);
    }
    // Stricter than the check on each book: five books of 300 words would give only 1500.
    EXPECT_GE(total, 3000);

    // AND English words carry Chinese translations, German ones English translations
    EXPECT_EQ(bookNamed(words, "english-nouns-core")->value("trans_languages", Json()),
              Json::array({"zh_cn"}));
    EXPECT_EQ(bookNamed(words, "german-nouns-core")->value("trans_languages", Json()),
              Json::array({"en"}));
    // The helper always asks for zh_cn translations, yet the words must still report en, the
    // language their book has.
    const Json german = sectionWords(client, "german-nouns-core", 0);
    ASSERT_FALSE(german.empty());
    EXPECT_EQ(german[0].value("trans_languages", Json()), Json::array({"en"}));

    // AND the listening catalogue holds the public-domain texts, sentence by sentence
    const Json articles = onlineBooks(client, "book");
    const Json* devil = bookNamed(articles, "devils-dictionary");
    ASSERT_NE(devil, nullptr);
    EXPECT_GE(devil->value("section_count", 0), 50);
    const Json sentences = sectionWords(client, "devils-dictionary", 0);
    ASSERT_GE(sentences.size(), 2u);
    EXPECT_TRUE(sentences[0].value("new_paragraph", false));
    // A listening text has the shape of a word book, with a whole sentence in the "word" field.
    const std::string first = sentences[0].value("word", "");
    EXPECT_GT(first.size(), 20u);
    EXPECT_TRUE(first.back() == '.' || first.back() == '!' || first.back() == '?') << first;
}

TEST(GeneratedBooksTest, ABrokenFileIsLeftOutAndARebuiltBookReplacesTheStateCopyOnRestart) {
    // GIVEN a folder of generated books with one good book, one that is not JSON, one nested too
    // deep and one that is no word book
    QTemporaryDir state;
    QTemporaryDir folder;
    ASSERT_TRUE(state.isValid() && folder.isValid());
    writeFile(folder.filePath(QStringLiteral("tiny-german.json")), smallBook("Haus"));
    writeFile(folder.filePath(QStringLiteral("broken.json")), QByteArray("{\"corpus_name\": \"bro"));
    // The brackets balance, so this is well-formed JSON that stands out only by its depth: 5000
    // arrays inside the chapters array inside the object.
    writeFile(folder.filePath(QStringLiteral("deep.json")),
              QByteArray("{\"corpus_name\":\"deep\",\"chapters\":[") + QByteArray(5000, '[') +
                  QByteArray(5000, ']') + QByteArray("]}"));
    writeFile(folder.filePath(QStringLiteral("list.json")), QByteArray("[1, 2, 3]"));

    // Declared outside the block so that the names outlive the first server, which stops at the
    // block's end.
    std::set<std::string> listed;
    {
        // WHEN the stand-in starts on them
        DevServer server(state.path(), folder.path());
        ASSERT_TRUE(server.isRunning()) << server.startError().toStdString();
        RawBackendClient client(server);
        for (const Json& book : onlineBooks(client, "")) {
            listed.insert(book.value("corpus_name", ""));
        }

        // THEN it serves the good book, with its example, and none of the others
        const Json words = sectionWords(client, "tiny-german", 0);
        ASSERT_EQ(words.size(), 1u);
        EXPECT_EQ(words[0].value("word", ""), "Haus");
        EXPECT_EQ(words[0]["sentence"][0].value("translation", ""), "build a house");
    }
    EXPECT_TRUE(listed.count("tiny-german"));
    EXPECT_TRUE(listed.count("everyday-english-words"));
    EXPECT_FALSE(listed.count("deep"));
    // "bro" is the name as cut off in broken.json, so this would catch a half-read file being
    // listed.
    EXPECT_FALSE(listed.count("bro"));
    for (const char* name : {"broken.json", "deep.json", "list.json"}) {
        EXPECT_FALSE(QFile::exists(state.filePath(QStringLiteral("books/") + QLatin1String(name))))
            << name;
    }

    // AND WHEN the book is rebuilt and the stand-in starts again on the same state
    writeFile(folder.filePath(QStringLiteral("tiny-german.json")), smallBook("Hund"));
    // Same state folder as before, which already served "Haus" under this corpus name.
    DevServer again(state.path(), folder.path());
    ASSERT_TRUE(again.isRunning()) << again.startError().toStdString();
    RawBackendClient client(again);

    // THEN it serves the new words
    const Json words = sectionWords(client, "tiny-german", 0);
    ASSERT_EQ(words.size(), 1u);
    // "Haus" here would mean the old copy was kept, and two words that the books were merged.
    EXPECT_EQ(words[0].value("word", ""), "Hund");
}
