#include "services/personal_vocabulary/batch_vocabulary_import_parser.h"

#include "l10n/uii18n.h"
#include "services/network/network_errors.h"
#include "services/utils/text_semantics.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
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

// ---- the fields of one line ------------------------------------------------------------------

bool isFieldSpace(QChar ch, QChar separator) {
    return ch != separator && (ch == u' ' || ch == u'\t' || ch == QChar(0x3000));
}

// The fields between separators; a field that opens with a double quote and closes with one
// just before a separator (or the end) is read without its quotes, a doubled quote inside it
// standing for one. Any other field is kept as written, untrimmed.
std::vector<QString> splitFields(QStringView text, QChar separator) {
    std::vector<QString> fields;
    const qsizetype size = text.size();
    qsizetype at = 0;
    while (true) {
        qsizetype open = at;
        while (open < size && isFieldSpace(text[open], separator)) {
            ++open;
        }
        if (open < size && text[open] == u'"') {
            QString value;
            qsizetype k = open + 1;
            bool closed = false;
            while (k < size) {
                if (text[k] == u'"') {
                    if (k + 1 < size && text[k + 1] == u'"') {
                        value += u'"';
                        k += 2;
                        continue;
                    }
                    closed = true;
                    ++k;
                    break;
                }
                value += text[k++];
            }
            qsizetype after = k;
            while (after < size && isFieldSpace(text[after], separator)) {
                ++after;
            }
            if (closed && (after == size || text[after] == separator)) {
                fields.push_back(std::move(value));
                if (after == size) {
                    return fields;
                }
                at = after + 1;
                continue;
            }
        }
        const qsizetype end = text.indexOf(separator, at);
        if (end < 0) {
            fields.push_back(text.mid(at).toString());
            return fields;
        }
        fields.push_back(text.mid(at, end - at).toString());
        at = end + 1;
    }
}

// "- ", "* ", "+ ", "• ", "1. " or "1) ", with an optional task box: the item's text after it.
QString withoutListMarker(const QString& text, bool* wasItem) {
    static const QRegularExpression marker(
        QStringLiteral("^(?:[-*+\u2022]|[0-9]{1,4}[.)])\\s+(?:\\[[ xX]\\]\\s+)?"));
    const QChar first = text.isEmpty() ? QChar() : text.front();
    const bool mayBeItem = first == u'-' || first == u'*' || first == u'+' ||
                           first == QChar(0x2022) || first.isDigit();
    const QRegularExpressionMatch match =
        mayBeItem ? marker.match(text) : QRegularExpressionMatch();
    if (wasItem) {
        *wasItem = match.hasMatch();
    }
    return match.hasMatch() ? text.mid(match.capturedLength()) : text;
}

// A Markdown table's row without its outer bars, or none when the line is not one.
std::optional<QString> tableRowCells(const QString& text) {
    if (text.size() < 2 || !text.startsWith(u'|')) {
        return std::nullopt;
    }
    QString cells = text.mid(1);
    if (cells.endsWith(u'|')) {
        cells.chop(1);
    }
    return cells;
}

bool isTableRule(const std::vector<QString>& cells) {
    static const QRegularExpression rule(QStringLiteral("^\\s*:?-+:?\\s*$"));
    return std::all_of(cells.begin(), cells.end(),
                       [](const QString& cell) { return rule.match(cell).hasMatch(); });
}

struct LineFields {
    std::vector<QString> fields;
    QChar separator;
    bool listItem = false;
    bool tableRule = false;
};

LineFields lineFields(const QString& line) {
    LineFields out;
    QString text = jsTrim(line);
    if (const std::optional<QString> cells = tableRowCells(text)) {
        out.separator = u'|';
        out.fields = splitFields(*cells, out.separator);
        out.tableRule = isTableRule(out.fields);
        return out;
    }
    text = withoutListMarker(text, &out.listItem);
    out.separator = text.contains(u'\t') ? QChar(u'\t') : QChar(u',');
    out.fields = splitFields(text, out.separator);
    return out;
}

enum class ColumnRole { Word, Phonetic, Meaning, Other };

std::optional<ColumnRole> columnRole(const QString& field) {
    static const QHash<QString, ColumnRole> names = [] {
        QHash<QString, ColumnRole> table;
        const auto add = [&table](ColumnRole role, std::initializer_list<const char16_t*> keys) {
            for (const char16_t* key : keys) {
                table.insert(QString::fromUtf16(key), role);
            }
        };
        add(ColumnRole::Word,
            {u"word", u"words", u"term", u"vocabulary", u"vocab", u"english", u"front", u"单词",
             u"單詞", u"词", u"詞", u"词汇", u"詞彙", u"英文", u"英语", u"英語"});
        add(ColumnRole::Phonetic, {u"phonetic", u"phonetics", u"pronunciation", u"ipa", u"音标",
                                   u"音標", u"发音", u"發音"});
        add(ColumnRole::Meaning, {u"meaning", u"meanings", u"translation", u"trans", u"definition",
                                  u"chinese", u"back", u"释义", u"釋義", u"意思", u"翻译", u"翻譯",
                                  u"中文", u"词义", u"詞義", u"解释", u"解釋", u"含义", u"含義"});
        add(ColumnRole::Other,
            {u"example", u"examples", u"sentence", u"note", u"notes", u"tag", u"tags", u"index",
             u"no", u"no.", u"例句", u"备注", u"備註", u"标签", u"標籤", u"序号", u"序號"});
        return table;
    }();
    const auto found = names.constFind(jsTrim(field).toLower());
    if (found == names.constEnd()) {
        return std::nullopt;
    }
    return *found;
}

QString fieldAt(const std::vector<QString>& fields, int index) {
    return index >= 0 && index < int(fields.size()) ? jsTrim(fields[index]) : QString();
}

// A list item written "word - meaning" or "word: meaning".
BatchVocabularyLine splitListItem(const QString& item) {
    static const QStringList separators = {QStringLiteral(" - "),      QStringLiteral(" \u2013 "),
                                           QStringLiteral(" \u2014 "), QStringLiteral(": "),
                                           QStringLiteral("\uFF1A"),   QStringLiteral(" = ")};
    qsizetype best = -1;
    qsizetype length = 0;
    for (const QString& separator : separators) {
        const qsizetype at = item.indexOf(separator);
        if (at > 0 && (best < 0 || at < best)) {
            best = at;
            length = separator.size();
        }
    }
    BatchVocabularyLine parsed;
    if (best < 0) {
        parsed.word = jsTrim(item);
        return parsed;
    }
    parsed.word = jsTrim(item.left(best));
    parsed.meaning = jsTrim(item.mid(best + length));
    return parsed;
}

using Preview = BatchVocabularyLinePreview;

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

    // What the line was read as; none for a blank line or a speaker label.
    std::optional<Preview> line(const QString& rawLine) {
        const QString text = jsTrim(rawLine);
        // "#" anywhere makes a header: the format's rule, so a word holding one cannot be a word.
        if (text.contains(QLatin1String("##"))) {
            return sectionHeader(text);
        }
        if (text.contains(QLatin1Char('#'))) {
            return chapterHeader(text);
        }
        if (text == QLatin1String("MAN:") || text == QLatin1String("WOMAN:") || text.isEmpty()) {
            return std::nullopt;
        }
        Preview read = wordLine(text);
        if (qsizetype(m_words.size()) >= m_sectionSize) {
            // A sentence waiting for its translation moves on to the next section.
            finishSection(/*keepPending=*/true);
        }
        return read;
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
    Preview sectionHeader(const QString& text) {
        if (!jsTrim(m_title).isEmpty() && !m_words.empty()) {
            finishSection(false);
        }
        const SectionHeader header = parseSectionHeader(text);
        m_title = header.title;
        m_sectionSize = header.size.value_or(BatchVocabularyImportParser::kDefaultSectionSize);
        m_headerIndex = ++m_headersSeen;
        m_pending.reset();
        return headingRead(Preview::Kind::Section, m_title);
    }

    // Each joined file starts under a heading, and may open with its own column names.
    Preview headingRead(Preview::Kind kind, const QString& title) {
        m_columns.reset();
        m_columnNamesMayFollow = true;
        Preview read;
        read.kind = kind;
        read.word = title;
        return read;
    }

    Preview chapterHeader(const QString& text) {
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
        return headingRead(Preview::Kind::Chapter, title);
    }

    Preview wordLine(const QString& text) {
        Preview read;
        if (m_sentenceMode) {
            const QString sentence = jsTrim(withoutListMarker(text, nullptr));
            if (m_pending) {
                m_pending->trans = sentence;
                read.kind = Preview::Kind::Translation;
                read.word = m_pending->word;
                read.meaning = sentence;
                append(std::move(*m_pending));
                m_pending.reset();
            } else {
                read.kind = Preview::Kind::Sentence;
                read.word = sentence;
                m_pending = newWord(sentence, {}, {});
            }
            return read;
        }
        // Only the first line under a heading can name the columns.
        if (std::exchange(m_columnNamesMayFollow, false)) {
            if (std::optional<BatchVocabularyColumns> names = batchVocabularyColumnNames(text)) {
                m_columns = names;
                read.kind = Preview::Kind::ColumnNames;
                read.word = text;
                return read;
            }
        }
        const BatchVocabularyLine parsed =
            parseBatchVocabularyLine(text, m_columns ? &*m_columns : nullptr);
        read.word = parsed.word;
        read.phonetic = parsed.phonetic;
        read.meaning = parsed.meaning;
        if (parsed.word.isEmpty()) {
            // The line as written: it gives no word, so nothing of it is split off.
            read = Preview{};
            read.kind = Preview::Kind::Skipped;
            read.word = text;
            return read;
        }
        append(newWord(parsed.word, parsed.meaning, parsed.phonetic));
        return read;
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
    std::optional<BatchVocabularyColumns> m_columns;
    bool m_columnNamesMayFollow = true;
    int m_idCounter = 0;
    BatchVocabularyImportResult m_result;
};

}  // namespace

BatchVocabularyLine parseBatchVocabularyLine(const QString& line,
                                             const BatchVocabularyColumns* columns) {
    const LineFields read = lineFields(line);
    BatchVocabularyLine parsed;
    if (read.tableRule) {
        return parsed;
    }
    const std::vector<QString>& fields = read.fields;
    if (columns) {
        parsed.word = fieldAt(fields, columns->word);
        parsed.phonetic = fieldAt(fields, columns->phonetic);
        parsed.meaning = fieldAt(fields, columns->meaning);
        return parsed;
    }
    if (fields.size() == 1) {
        if (read.listItem) {
            return splitListItem(fields[0]);
        }
        parsed.word = jsTrim(fields[0]);
        return parsed;
    }
    parsed.word = jsTrim(fields[0]);
    if (fields.size() == 2) {
        parsed.meaning = jsTrim(fields[1]);
        return parsed;
    }
    parsed.phonetic = jsTrim(fields[1]);
    // Further separators belong to the meaning.
    QString meaning = fields[2];
    for (std::size_t i = 3; i < fields.size(); ++i) {
        meaning += read.separator + fields[i];
    }
    parsed.meaning = jsTrim(meaning);
    return parsed;
}

std::optional<BatchVocabularyColumns> batchVocabularyColumnNames(const QString& line) {
    const LineFields read = lineFields(line);
    if (read.fields.size() < 2 || read.tableRule) {
        return std::nullopt;
    }
    BatchVocabularyColumns columns;
    columns.word = -1;
    for (int i = 0; i < int(read.fields.size()); ++i) {
        const std::optional<ColumnRole> role = columnRole(read.fields[i]);
        if (!role) {
            return std::nullopt;
        }
        int* slot = *role == ColumnRole::Word       ? &columns.word
                    : *role == ColumnRole::Phonetic ? &columns.phonetic
                    : *role == ColumnRole::Meaning  ? &columns.meaning
                                                    : nullptr;
        if (slot) {
            // A role named twice is a word list that happens to hold such words.
            if (*slot >= 0) {
                return std::nullopt;
            }
            *slot = i;
        }
    }
    if (columns.word < 0 || (columns.phonetic < 0 && columns.meaning < 0)) {
        return std::nullopt;
    }
    return columns;
}

BatchVocabularyTextPreview previewBatchVocabularyText(const QString& text, bool sentenceMode,
                                                      int maxLines) {
    BatchVocabularyTextPreview preview;
    ParseRun run(QStringLiteral("-"), vocabularyLanguages().front(), sentenceMode, 0);
    const QStringView all(text);
    qsizetype at = 0;
    int number = 0;
    while (at <= all.size()) {
        qsizetype end = all.indexOf(u'\n', at);
        if (end < 0) {
            end = all.size();
        }
        ++number;
        const QStringView raw = all.mid(at, end - at);
        if (int(preview.lines.size()) < maxLines) {
            QString line = raw.toString();
            line.replace(QChar(0x2019), QLatin1Char('\''));
            if (std::optional<BatchVocabularyLinePreview> read = run.line(line)) {
                read->lineNumber = number;
                preview.lines.push_back(std::move(*read));
            }
        } else if (std::any_of(raw.begin(), raw.end(), [](QChar ch) { return !ch.isSpace(); })) {
            ++preview.moreLines;
        }
        at = end + 1;
    }
    return preview;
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
