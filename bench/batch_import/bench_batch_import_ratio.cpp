// The editor's batch import of a picked file of 10 000 lines (chapter and section headings, then
// "word, phonetic, meaning" lines of the demo books' words): its bytes decoded in the chosen
// encoding and the text parsed into chapters, beside one pass of that decoder over the same
// bytes (goal ≤ 2×), the two timed in turns, in UTF-8 and in GBK.
#include "models/vocabulary_language.h"
#include "pages/personal_vocabulary/batch_import/batch_import_encoding.h"
#include "services/personal_vocabulary/batch_vocabulary_import_parser.h"

#include "demo_words.h"
#include "floor_reporter.h"

#include <QCoreApplication>
#include <QStringEncoder>

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kLines = 10000;
constexpr int kLinesPerSection = 100;
constexpr int kSectionsPerChapter = 10;
constexpr int kRounds = 30;
constexpr double kGoal = 2.0;

// 10 000 lines in all, headings included.
QString importText() {
    QString text;
    int word = 0;
    for (int line = 0; line < kLines; ++line) {
        const int inChapter = line % (kLinesPerSection * kSectionsPerChapter);
        if (inChapter == 0) {
            text += QStringLiteral("# Chapter %1\n").arg(line / (kLinesPerSection * kSectionsPerChapter));
        } else if (line % kLinesPerSection == 0) {
            text += QStringLiteral("## Section %1 number=%2\n")
                        .arg(inChapter / kLinesPerSection)
                        .arg(kLinesPerSection);
        } else {
            const corvanta::bench::DemoWord& demo = corvanta::bench::demoWord(word++);
            text += QString::fromStdString(demo.word) + QStringLiteral(", ") +
                    QString::fromStdString(demo.phonetic) + QStringLiteral(", ") +
                    QString::fromStdString(demo.translation) + QLatin1Char('\n');
        }
    }
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString text = importText();
    const corvanta::BatchVocabularyImportParser parser([] { return qint64(1717000000000000); });
    const corvanta::VocabularyLanguage language = corvanta::vocabularyLanguages().constFirst();
    for (const auto& [name, id] : {std::pair{"UTF-8", "utf-8"}, std::pair{"GBK", "gbk"}}) {
        const corvanta::BatchImportEncoding encoding = corvanta::batchImportEncodingById(
            QString::fromLatin1(id));
        if (encoding.id != QLatin1String(id)) {
            std::printf("no %s encoding in the table\n", name);
            return 1;
        }
        QStringEncoder encoder(id);
        const QByteArray bytes = encoder.encode(text);
        int words = 0;
        const corvanta::bench::AlternatedTimes times = corvanta::bench::alternate(
            kRounds,
            [&] { benchmark::DoNotOptimize(corvanta::decodeBatchImportBytes(bytes, encoding.id)); },
            [&] {
                const QString decoded = corvanta::decodeBatchImportBytes(bytes, encoding.id);
                const corvanta::BatchVocabularyImportResult result =
                    parser.parse(QStringLiteral("Imported"), decoded, language, false);
                words = result.wordCount;
                benchmark::DoNotOptimize(result);
            });
        std::printf("%s: %.1f KiB, %d words\n", name, static_cast<double>(bytes.size()) / 1024.0,
                    words);
        corvanta::bench::printAlternated(
            std::string("batch import of a 10 000-line file, ") + name, times,
            "one pass of its decoder", kGoal);
    }
    return 0;
}
