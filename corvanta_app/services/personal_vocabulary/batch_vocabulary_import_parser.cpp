#include "services/personal_vocabulary/batch_vocabulary_import_parser.h"

#include "l10n/uii18n.h"
#include "services/network/network_errors.h"
#include "services/utils/text_semantics.h"

#include <QRegularExpression>

#include <chrono>
#include <limits>
#include <optional>

namespace corvanta {

namespace {

struct SectionHeader {
    QString title;
    std::optional<int> size;
};

struct ChapterBuilder {
    QString name;
    std::vector<PersonalTest> sections;
};

// Digits of any length: a size past the int range saturates instead of failing the import.
int saturatingDigits(QStringView digits) {
    constexpr qint64 limit = std::numeric_limits<int>::max();
    qint64 value = 0;
    for (const QChar ch : digits) {
        value = value * 10 + (ch.unicode() - u'0');
        if (value >= limit) {
            return int(limit);
        }
    }
    return int(value);
}

SectionHeader parseSectionHeader(const QString& line) {
    static const QRegularExpression sizePattern(QStringLiteral("number=([0-9]+)"));
    SectionHeader header;
    QString rest = line;
    const QRegularExpressionMatch match = sizePattern.match(line);
    if (match.hasMatch()) {
        header.size = saturatingDigits(match.capturedView(1));
        rest.remove(match.capturedStart(0), match.capturedLength(0));
    }
    rest = jsTrim(rest);
    if (const qsizetype at = rest.indexOf(QLatin1String("##")); at >= 0) {
        rest.remove(at, 2);
    }
    header.title = jsTrim(rest);
    return header;
}

qint64 systemMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

class ParseRun {
public:
    ParseRun(QString defaultName, const VocabularyLanguage& language, bool sentenceMode,
             qint64 nowMicros)
        : m_defaultName(std::move(defaultName)),
          m_dictionaryName(language.id()),
          m_sentenceMode(sentenceMode),
          m_nowMicros(nowMicros) {
        m_chapters.push_back(ChapterBuilder{m_defaultName, {}});
    }

    void line(const QString& rawLine) {
        const QString text = jsTrim(rawLine);
        // "#" anywhere makes a header: the format's rule, so a word holding one cannot be a word.
        if (text.contains(QLatin1String("##"))) {
            sectionHeader(text);
        } else if (text.contains(QLatin1Char('#'))) {
            chapterHeader(text);
        } else if (text == QLatin1String("MAN:") || text == QLatin1String("WOMAN:") ||
                   text.isEmpty()) {
            return;
        } else {
            wordLine(text);
            if (qsizetype(m_words.size()) >= m_sectionSize) {
                // A sentence waiting for its translation moves on to the next section.
                finishSection(/*keepPending=*/true);
            }
        }
    }

    BatchVocabularyImportResult finish() {
        finishSection(false);
        for (ChapterBuilder& builder : m_chapters) {
            if (builder.sections.empty()) {
                continue;
            }
            const QString trimmed = jsTrim(builder.name);
            PersonalChapter chapter(std::move(builder.sections),
                                    trimmed.isEmpty() ? m_defaultName : trimmed);
            int words = 0;
            for (const PersonalTest& test : chapter.chapterData) {
                words += test.wordsNumber;
            }
            chapter.chapterWordsNumber = words;
            chapter.chapterCorrectRate = 0;
            m_result.chapters.push_back(std::move(chapter));
        }
        return std::move(m_result);
    }

private:
    void sectionHeader(const QString& text) {
        if (!jsTrim(m_title).isEmpty() && !m_words.empty()) {
            finishSection(false);
        }
        const SectionHeader header = parseSectionHeader(text);
        m_title = header.title;
        m_sectionSize = header.size.value_or(BatchVocabularyImportParser::kDefaultSectionSize);
        m_headerIndex = ++m_headersSeen;
        m_pending.reset();
    }

    void chapterHeader(const QString& text) {
        finishSection(false);
        QString title = text;
        title.remove(title.indexOf(QLatin1Char('#')), 1);
        title = jsTrim(title);
        ChapterBuilder& current = m_chapters.back();
        if (!current.sections.empty()) {
            if (jsIsBlank(current.name)) {
                current.name = m_defaultName;
            }
            m_chapters.push_back(ChapterBuilder{title, {}});
        } else {
            current.name = title;
        }
        m_finishedInChapter = 0;
        m_title.clear();
        m_sectionSize = BatchVocabularyImportParser::kDefaultSectionSize;
        m_words.clear();
        m_pending.reset();
    }

    void wordLine(const QString& text) {
        if (m_sentenceMode) {
            if (m_pending) {
                m_pending->trans = text;
                append(std::move(*m_pending));
                m_pending.reset();
            } else {
                m_pending = newWord(text, {}, {});
            }
            return;
        }
        const BatchVocabularyLine parsed = parseBatchVocabularyLine(text);
        if (!parsed.word.isEmpty()) {
            append(newWord(parsed.word, parsed.meaning, parsed.phonetic));
        }
    }

    PersonalWord newWord(const QString& word, const QString& trans, const QString& phonetic) const {
        PersonalWord record(word);
        record.trans = trans;
        record.phonetic = phonetic;
        record.index = int(m_words.size()) + 1;
        return record;
    }

    void append(PersonalWord word) {
        // The position is taken when the word joins: a sentence may have waited over a cut.
        word.index = int(m_words.size()) + 1;
        m_words.push_back(std::move(word));
        ++m_result.wordCount;
    }

    void finishSection(bool keepPending) {
        if (m_words.empty()) {
            return;
        }
        const QString title = jsTrim(m_title);
        const int position = m_finishedInChapter + 1;
        QString testName = QStringLiteral("Test ") + QString::number(position);
        if (!title.isEmpty()) {
            testName += QLatin1Char('-') + title;
        }
        PersonalTest test(testName, m_words);
        test.wordsNumber = int(m_words.size());
        test.correctRate = 0;
        test.dictionaryName = m_dictionaryName;
        test.id = QString::number(m_nowMicros) + QLatin1Char('-') + QString::number(m_idCounter++);
        ChapterBuilder& chapter = m_chapters.back();
        chapter.sections.push_back(std::move(test));

        BatchVocabularyImportSection section;
        section.chapterName = chapter.name;
        section.sectionName =
            title.isEmpty() ? QStringLiteral("Test ") + QString::number(position) : title;
        section.words = std::move(m_words);
        section.hasTitle = !title.isEmpty();
        section.headerIndex = m_headerIndex;
        m_result.sections.push_back(std::move(section));

        ++m_finishedInChapter;
        m_words.clear();
        if (!keepPending) {
            m_pending.reset();
        }
    }

    const QString m_defaultName;
    const QString m_dictionaryName;
    const bool m_sentenceMode;
    const qint64 m_nowMicros;

    std::vector<ChapterBuilder> m_chapters;
    QString m_title;
    std::vector<PersonalWord> m_words;
    qsizetype m_sectionSize = BatchVocabularyImportParser::kDefaultSectionSize;
    int m_finishedInChapter = 0;
    int m_headersSeen = 0;
    int m_headerIndex = 0;
    std::optional<PersonalWord> m_pending;
    int m_idCounter = 0;
    BatchVocabularyImportResult m_result;
};

}  // namespace

BatchVocabularyLine parseBatchVocabularyLine(const QString& line) {
    BatchVocabularyLine parsed;
    const qsizetype first = line.indexOf(QLatin1Char(','));
    if (first < 0) {
        parsed.word = jsTrim(line);
        return parsed;
    }
    parsed.word = jsTrim(line.left(first));
    const qsizetype second = line.indexOf(QLatin1Char(','), first + 1);
    if (second < 0) {
        parsed.meaning = jsTrim(line.mid(first + 1));
        return parsed;
    }
    parsed.phonetic = jsTrim(line.mid(first + 1, second - first - 1));
    parsed.meaning = jsTrim(line.mid(second + 1));
    return parsed;
}

BatchVocabularyImportParser::BatchVocabularyImportParser(std::function<qint64()> nowMicros)
    : m_nowMicros(nowMicros ? std::move(nowMicros) : std::function<qint64()>(&systemMicros)) {}

BatchVocabularyImportResult BatchVocabularyImportParser::parse(const QString& chapterName,
                                                               const QString& text,
                                                               const VocabularyLanguage& language,
                                                               bool sentenceMode) const {
    const QString defaultName = jsTrim(chapterName);
    if (defaultName.isEmpty()) {
        throw FormatException(UiI18n::tr(QStringLiteral("common.enter.chapter.name")));
    }
    ParseRun run(defaultName, language, sentenceMode, m_nowMicros());
    const QString normalized = QString(text).replace(QChar(0x2019), QLatin1Char('\''));
    for (const QStringView line : QStringView(normalized).split(u'\n')) {
        run.line(line.toString());
    }
    return run.finish();
}

}  // namespace corvanta
