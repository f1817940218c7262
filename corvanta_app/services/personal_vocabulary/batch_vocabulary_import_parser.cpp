/*
 * Reads pasted vocabulary text line by line into chapters, sections and words. Each line is first
 * tested as a heading; any other line is split into fields, matched to columns by name or by
 * position, and added to the section in progress. ParseRun holds all the state between lines, so
 * lines must reach it in text order, with finish() called once at the end. The preview drives the
 * same ParseRun as the import, which keeps what is shown in step with what is stored. Line readers
 * work on views of the caller's text and copy into owned strings only what they return.
 */
#include "services/personal_vocabulary/batch_vocabulary_import_parser.h"

#include "l10n/uii18n.h"
#include "services/network/network_errors.h"
#include "services/utils/js_trimmed.h"
#include "services/utils/text_semantics.h"

#include <QHash>
#include <QRegularExpression>
#include <QVarLengthArray>

#include <algorithm>
#include <chrono>
#include <limits>
#include <optional>

namespace corvanta {

namespace {

// `size` stays empty when the header states none, which lets the caller tell that from a stated 0
// and fall back to the default size.
struct SectionHeader {
    QString title;
    std::optional<int> size;
};

// A chapter while its sections are still being collected; finish() turns it into a
// PersonalChapter, or drops it if it got no section.
struct ChapterBuilder {
    QString name;
    std::vector<PersonalTest> sections;
};

// Digits of any length: a size past the int range saturates instead of failing the import.
int saturatingDigits(QStringView digits) {
    constexpr qint64 limit = std::numeric_limits<int>::max();
    // 64 bits leave room for the step: `value` is below the int limit before each digit, so ten
    // times it plus 9 cannot overflow before the check. The caller must pass ASCII digits only.
    qint64 value = 0;
    for (const QChar ch : digits) {
        value = value * 10 + (ch.unicode() - u'0');
        if (value >= limit) {
            return int(limit);
        }
    }
    return int(value);
}

// "## Unit 1 number=20" gives the title "Unit 1" and the size 20: the size is cut out first, then
// the first "##", and trimming removes the blanks each cut leaves behind. The pattern takes ASCII
// digits only, as saturatingDigits() needs.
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

// The fields of one line, as views of the line: only a quoted field holding a doubled quote is
// written out, into `unquoted`, which the views then point into.
struct Fields {
    // The plain views point into the line passed in, so it must outlive this object. Views into
    // `unquoted` stay good while the list grows, because the characters live on the heap and only
    // the string handles move.
    QVarLengthArray<QStringView, 8> views;
    QStringList unquoted;

    qsizetype size() const { return views.size(); }
    QStringView operator[](qsizetype i) const { return views[i]; }
};

// The fields between separators; a field that opens with a double quote and closes with one
// just before a separator (or the end) is read without its quotes, a doubled quote inside it
// standing for one. Any other field is kept as written, untrimmed.
void splitFields(QStringView text, QChar separator, Fields& fields) {
    // At least one field is added, even for empty text, and a trailing separator adds an empty
    // last one: "a," gives "a" and "".
    const qsizetype size = text.size();
    qsizetype at = 0;
    while (true) {
        // Blanks before a quote are skipped only to look for it; `at` stays put, so a field that
        // turns out to be unquoted keeps them.
        qsizetype open = at;
        while (open < size && isFieldSpace(text[open], separator)) {
            ++open;
        }
        if (open < size && text[open] == u'"') {
            qsizetype k = open + 1;
            bool closed = false;
            bool doubled = false;
            while (k < size) {
                if (text[k] == u'"') {
                    // A doubled quote is stepped over as a pair, so its second half is not taken
                    // for the closing quote.
                    if (k + 1 < size && text[k + 1] == u'"') {
                        doubled = true;
                        k += 2;
                        continue;
                    }
                    closed = true;
                    ++k;
                    break;
                }
                ++k;
            }
            qsizetype after = k;
            while (after < size && isFieldSpace(text[after], separator)) {
                ++after;
            }
            // With a comma as separator, `"a, b",c` passes here and gives `a, b` and `c`. In `"a"
            // b,c` text follows the closing quote, so control falls to the plain split below,
            // which gives `"a" b` and `c`. An unclosed quote falls through the same way.
            if (closed && (after == size || text[after] == separator)) {
                // `k` is one past the closing quote: for `"ab"`, `open` is 0 and `k` is 4, so the
                // length is 4 - 1 - 1 = 2.
                const QStringView inside = text.mid(open + 1, k - 1 - (open + 1));
                if (doubled) {
                    fields.unquoted.append(inside.toString().replace(QStringLiteral("\"\""),
                                                                     QStringLiteral("\"")));
                    fields.views.append(fields.unquoted.constLast());
                } else {
                    fields.views.append(inside);
                }
                if (after == size) {
                    return;
                }
                at = after + 1;
                continue;
            }
        }
        const qsizetype end = text.indexOf(separator, at);
        if (end < 0) {
            fields.views.append(text.mid(at));
            return;
        }
        fields.views.append(text.mid(at, end - at));
        at = end + 1;
    }
}

// "- ", "* ", "+ ", "• ", "1. " or "1) ", with an optional task box: the item's text after it.
QStringView withoutListMarker(QStringView text, bool* wasItem) {
    // Blank space after the marker is required, so "-able" and "1.5" stay whole, while "1. [x]
    // apple" gives "apple".
    static const QRegularExpression marker(
        QStringLiteral("^(?:[-*+\u2022]|[0-9]{1,4}[.)])\\s+(?:\\[[ xX]\\]\\s+)?"));
    const QChar first = text.isEmpty() ? QChar() : text.front();
    // A cheap look at the first character spares most lines the expression; it may let more
    // through, since the expression still decides.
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
std::optional<QStringView> tableRowCells(QStringView text) {
    // A lone "|" is no row. The closing bar is optional, so "|a|b" reads the same as "|a|b|".
    if (text.size() < 2 || !text.startsWith(u'|')) {
        return std::nullopt;
    }
    QStringView cells = text.mid(1);
    if (cells.endsWith(u'|')) {
        cells.chop(1);
    }
    return cells;
}

// One dash per cell is enough, with or without colons, but every cell must match: "|---|:-:|" is a
// rule, and a row with one empty cell is not.
bool isTableRule(const Fields& cells) {
    static const QRegularExpression rule(QStringLiteral("^\\s*:?-+:?\\s*$"));
    return std::all_of(cells.views.begin(), cells.views.end(),
                       [](QStringView cell) { return rule.match(cell).hasMatch(); });
}

// A table row returns before the marker check, so `listItem` and `tableRule` are never both set.
struct LineFields {
    Fields fields;
    QChar separator;
    bool listItem = false;
    bool tableRule = false;
};

// The order matters: a table row is taken by its bars, then a list marker is dropped so that it
// does not end up in the first field, and only then is the separator chosen. A tab anywhere beats
// commas, so a tabbed line can hold commas in its meaning.
void readLineFields(QStringView line, LineFields& out) {
    QStringView text = jsTrimmed(line);
    if (const std::optional<QStringView> cells = tableRowCells(text)) {
        out.separator = u'|';
        splitFields(*cells, out.separator, out.fields);
        out.tableRule = isTableRule(out.fields);
        return;
    }
    text = withoutListMarker(text, &out.listItem);
    out.separator = text.contains(u'\t') ? QChar(u'\t') : QChar(u',');
    splitFields(text, out.separator, out.fields);
}

enum class ColumnRole { Word, Phonetic, Meaning, Other };

// The field is trimmed and lowercased before the lookup, so the keys below must be lowercase.
// `Other` marks a column that is known but not stored, while no result means the text is not a
// column name at all.
std::optional<ColumnRole> columnRole(QStringView field) {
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
    const auto found = names.constFind(jsTrimmed(field).toString().toLower());
    if (found == names.constEnd()) {
        return std::nullopt;
    }
    return *found;
}

// An index of -1, for a column that was not named, and one past the end of a short row both give
// an empty text.
QString fieldAt(const Fields& fields, int index) {
    return index >= 0 && index < int(fields.size()) ? jsTrimmed(fields[index]).toString()
                                                    : QString();
}

// A list item written "word - meaning" or "word: meaning".
BatchVocabularyLine splitListItem(QStringView item) {
    // The dashes and the equals sign need blanks around them, so "well-known" is not split; the
    // full-width colon needs none.
    static const QStringList separators = {QStringLiteral(" - "),      QStringLiteral(" \u2013 "),
                                           QStringLiteral(" \u2014 "), QStringLiteral(": "),
                                           QStringLiteral("\uFF1A"),   QStringLiteral(" = ")};
    qsizetype best = -1;
    qsizetype length = 0;
    for (const QString& separator : separators) {
        const qsizetype at = item.indexOf(separator);
        // The earliest separator wins, whatever its place in the list: "a: b - c" gives the word
        // "a" and the meaning "b - c". One at position 0 is ignored, as it would leave the word
        // empty.
        if (at > 0 && (best < 0 || at < best)) {
            best = at;
            length = separator.size();
        }
    }
    BatchVocabularyLine parsed;
    if (best < 0) {
        parsed.word = jsTrimmed(item).toString();
        return parsed;
    }
    parsed.word = jsTrimmed(item.left(best)).toString();
    parsed.meaning = jsTrimmed(item.mid(best + length)).toString();
    return parsed;
}

// Given columns decide by index alone. Without them the number of fields decides: one is the word,
// two are word and meaning, three are word, phonetic and meaning. A table rule gives an empty
// word, which the caller reports as skipped.
BatchVocabularyLine readWordLine(QStringView line, const BatchVocabularyColumns* columns) {
    LineFields read;
    readLineFields(line, read);
    BatchVocabularyLine parsed;
    if (read.tableRule) {
        return parsed;
    }
    const Fields& fields = read.fields;
    if (columns) {
        parsed.word = fieldAt(fields, columns->word);
        parsed.phonetic = fieldAt(fields, columns->phonetic);
        parsed.meaning = fieldAt(fields, columns->meaning);
        return parsed;
    }
    if (fields.size() == 1) {
        // Only an item without tabs or commas gets here; "- apple, a fruit" has two fields and is
        // read by position.
        if (read.listItem) {
            return splitListItem(fields[0]);
        }
        parsed.word = jsTrimmed(fields[0]).toString();
        return parsed;
    }
    parsed.word = jsTrimmed(fields[0]).toString();
    if (fields.size() == 2) {
        parsed.meaning = jsTrimmed(fields[1]).toString();
        return parsed;
    }
    parsed.phonetic = jsTrimmed(fields[1]).toString();
    if (fields.size() == 3) {
        parsed.meaning = jsTrimmed(fields[2]).toString();
        return parsed;
    }
    // Further separators belong to the meaning.
    QString meaning = fields[2].toString();
    // The line's own separator is put back between the parts: "run,/r/,to move,fast" gets the
    // meaning "to move,fast".
    for (qsizetype i = 3; i < fields.size(); ++i) {
        meaning += read.separator;
        meaning += fields[i];
    }
    parsed.meaning = jsTrim(meaning);
    return parsed;
}

// "index,word,meaning" gives word 1 and meaning 2. Each field must be a known name: one unknown or
// empty field makes the line an ordinary word line.
std::optional<BatchVocabularyColumns> readColumnNames(QStringView line) {
    LineFields read;
    readLineFields(line, read);
    if (read.fields.size() < 2 || read.tableRule) {
        return std::nullopt;
    }
    BatchVocabularyColumns columns;
    // The word starts as unset so that the checks below can tell a missing column from the one at
    // index 0.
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
    // A word column alone is not enough; a phonetic or a meaning column must come with it.
    if (columns.word < 0 || (columns.phonetic < 0 && columns.meaning < 0)) {
        return std::nullopt;
    }
    return columns;
}

using Preview = BatchVocabularyLinePreview;

// One pass over one text: line() for each line in order, then finish() once, since that moves the
// result out. `m_words` fills the section in progress, finishSection() files it under the last
// chapter, and the heading methods set the title, size and column state for the lines that follow.
class ParseRun {
public:
    ParseRun(QString defaultName, const VocabularyLanguage& language, bool sentenceMode,
             qint64 nowMicros, bool previews)
        : m_defaultName(std::move(defaultName)),
          m_dictionaryName(language.id()),
          m_sentenceMode(sentenceMode),
          m_previews(previews),
          m_nowMicros(nowMicros) {
        // Words that come before any chapter heading need a chapter to go to. This also means the
        // list is never empty, which every later `back()` relies on.
        m_chapters.push_back(ChapterBuilder{m_defaultName, {}});
    }

    // What the line was read as; none for a blank line or a speaker label.
    std::optional<Preview> line(QStringView rawLine) {
        const QStringView text = jsTrimmed(rawLine);
        // "#" anywhere makes a header: the format's rule, so a word holding one cannot be a word.
        if (const qsizetype hash = text.indexOf(u'#'); hash >= 0) {
            // Two adjacent hashes anywhere make a section, otherwise a single one makes a chapter.
            return text.indexOf(QLatin1StringView("##"), hash) >= 0
                       ? sectionHeader(text.toString())
                       : chapterHeader(text.toString());
        }
        // A label counts only when it is the whole trimmed line; one with speech after it is read
        // as a word line.
        if (text == QLatin1StringView("MAN:") || text == QLatin1StringView("WOMAN:") ||
            text.isEmpty()) {
            return std::nullopt;
        }
        Preview read = wordLine(text);
        // The cut comes right after the word that fills the section: with a size of 2, three words
        // make sections of 2 and 1. A stated size of 0 acts like 1, because the check first finds
        // a word to file after one has been added.
        if (qsizetype(m_words.size()) >= m_sectionSize) {
            // A sentence waiting for its translation moves on to the next section.
            finishSection(/*keepPending=*/true);
        }
        return read;
    }

    // Files the last section, then builds the chapters. A sentence still waiting for its
    // translation is not part of the result.
    BatchVocabularyImportResult finish() {
        finishSection(false);
        for (ChapterBuilder& builder : m_chapters) {
            if (builder.sections.empty()) {
                continue;
            }
            const QString trimmed = jsTrim(builder.name);
            PersonalChapter chapter(std::move(builder.sections),
                                    trimmed.isEmpty() ? m_defaultName : trimmed);
            // Summed from the sections after they have moved into the chapter, as the builder no
            // longer holds them.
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
    // Words gathered under a titled section are filed before the title changes. Words gathered
    // without a title stay, and go on into the section this header names.
    Preview sectionHeader(const QString& text) {
        if (!jsTrim(m_title).isEmpty() && !m_words.empty()) {
            finishSection(false);
        }
        const SectionHeader header = parseSectionHeader(text);
        m_title = header.title;
        m_sectionSize = header.size.value_or(BatchVocabularyImportParser::kDefaultSectionSize);
        // Sections cut from one header by its size share this number; it is 0 until the first
        // section header.
        m_headerIndex = ++m_headersSeen;
        m_pending.reset();
        return headingRead(Preview::Kind::Section, m_title);
    }

    // Each joined file starts under a heading, and may open with its own column names.
    Preview headingRead(Preview::Kind kind, const QString& title) {
        // Column names hold only up to the next heading; after it, lines are read by position
        // unless new names follow.
        m_columns.reset();
        m_columnNamesMayFollow = true;
        Preview read;
        read.kind = kind;
        read.word = title;
        return read;
    }

    // The words in progress are filed first, so they land in the chapter they were written under.
    Preview chapterHeader(const QString& text) {
        finishSection(false);
        QString title = text;
        title.remove(title.indexOf(QLatin1Char('#')), 1);
        title = jsTrim(title);
        ChapterBuilder& current = m_chapters.back();
        // A chapter that has sections is left behind and a new one begins. One without any is only
        // renamed, so a heading at the top of the text replaces the default name and leaves no
        // empty chapter.
        if (!current.sections.empty()) {
            if (jsIsBlank(current.name)) {
                current.name = m_defaultName;
            }
            m_chapters.push_back(ChapterBuilder{title, {}});
        } else {
            current.name = title;
        }
        // Section numbering restarts in each chapter, and the previous chapter's title and stated
        // size no longer apply.
        m_finishedInChapter = 0;
        m_title.clear();
        m_sectionSize = BatchVocabularyImportParser::kDefaultSectionSize;
        m_words.clear();
        m_pending.reset();
        return headingRead(Preview::Kind::Chapter, title);
    }

    // The preview of a word line is made only when asked for: an import throws it away.
    Preview wordLine(QStringView text) {
        // In sentence mode lines go in pairs: the first is held in `m_pending`, the next non-blank
        // one becomes its translation and the pair is added as one word. Otherwise each line
        // stands for itself.
        Preview read;
        if (m_sentenceMode) {
            const QString sentence = jsTrimmed(withoutListMarker(text, nullptr)).toString();
            if (m_pending) {
                m_pending->trans = sentence;
                read.kind = Preview::Kind::Translation;
                if (m_previews) {
                    read.word = m_pending->word;
                    read.meaning = sentence;
                }
                append(std::move(*m_pending));
                // Moving the value out leaves the optional engaged, so without the reset the next
                // sentence would be taken for another translation.
                m_pending.reset();
            } else {
                read.kind = Preview::Kind::Sentence;
                if (m_previews) {
                    read.word = sentence;
                }
                m_pending = newWord(sentence, {}, {});
            }
            return read;
        }
        // Only the first line under a heading can name the columns.
        if (std::exchange(m_columnNamesMayFollow, false)) {
            // The chance is used up even when the line is not a row of names, so a later
            // "word,meaning" is an ordinary word. Blank lines and speaker labels never reach this
            // point and do not use it up.
            if (std::optional<BatchVocabularyColumns> names = readColumnNames(text)) {
                m_columns = names;
                read.kind = Preview::Kind::ColumnNames;
                read.word = text.toString();
                return read;
            }
        }
        BatchVocabularyLine parsed = readWordLine(text, m_columns ? &*m_columns : nullptr);
        // Reached by a table rule, a line that starts with its separator, or a row too short to
        // reach the named word column.
        if (parsed.word.isEmpty()) {
            // The line as written: it gives no word, so nothing of it is split off.
            read.kind = Preview::Kind::Skipped;
            read.word = text.toString();
            return read;
        }
        if (m_previews) {
            // Copied here because the texts are moved into the record just below.
            read.word = parsed.word;
            read.phonetic = parsed.phonetic;
            read.meaning = parsed.meaning;
        }
        append(newWord(std::move(parsed.word), std::move(parsed.meaning),
                       std::move(parsed.phonetic)));
        return read;
    }

    // The meaning comes before the phonetic here, the reverse of a written line; both are strings,
    // so swapping them would still compile.
    PersonalWord newWord(QString word, QString trans, QString phonetic) const {
        PersonalWord record(std::move(word));
        record.trans = std::move(trans);
        record.phonetic = std::move(phonetic);
        record.index = int(m_words.size()) + 1;
        return record;
    }

    // The only place where words join the section, which keeps `wordCount` equal to the number of
    // words added.
    void append(PersonalWord word) {
        if (m_words.empty()) {
            // A section's words are kept in one block (a stated size past a few thousand still
            // grows as it fills).
            m_words.reserve(std::size_t(std::min<qsizetype>(m_sectionSize, 4096)));
        }
        // The position is taken when the word joins: a sentence may have waited over a cut.
        word.index = int(m_words.size()) + 1;
        m_words.push_back(std::move(word));
        ++m_result.wordCount;
    }

    // Does nothing without words, so empty sections use up no number. `m_title` is kept, so a
    // section cut by its size goes on under the same title: "Test 1-Food", then "Test 2-Food".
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
        // The words are copied here because the flat section list below takes the originals; the
        // count must also be read before that move.
        PersonalTest test(testName, m_words);
        test.wordsNumber = int(m_words.size());
        test.correctRate = 0;
        test.dictionaryName = m_dictionaryName;
        // All sections of a run share one time, so the counter is what tells their ids apart; it
        // runs on across chapters.
        test.id = QString::number(m_nowMicros) + QLatin1Char('-') + QString::number(m_idCounter++);
        ChapterBuilder& chapter = m_chapters.back();
        chapter.sections.push_back(std::move(test));

        BatchVocabularyImportSection section;
        section.chapterName = chapter.name;
        // Unlike the test name, this holds the bare title, with "Test 3" and the like only for an
        // untitled section.
        section.sectionName =
            title.isEmpty() ? QStringLiteral("Test ") + QString::number(position) : title;
        section.words = std::move(m_words);
        section.hasTitle = !title.isEmpty();
        section.headerIndex = m_headerIndex;
        m_result.sections.push_back(std::move(section));

        ++m_finishedInChapter;
        // The vector was moved from; clearing it gives the next section a known empty start.
        m_words.clear();
        if (!keepPending) {
            m_pending.reset();
        }
    }

    const QString m_defaultName;
    const QString m_dictionaryName;
    const bool m_sentenceMode;
    const bool m_previews;
    const qint64 m_nowMicros;

    std::vector<ChapterBuilder> m_chapters;
    QString m_title;
    std::vector<PersonalWord> m_words;
    // Set by each section header and put back to the default by a chapter heading.
    qsizetype m_sectionSize = BatchVocabularyImportParser::kDefaultSectionSize;
    // Counts filed sections of the current chapter only, unlike `m_headersSeen`, which counts
    // section headers over the whole text.
    int m_finishedInChapter = 0;
    int m_headersSeen = 0;
    int m_headerIndex = 0;
    // Sentence mode only: a sentence whose translation has not been read yet.
    std::optional<PersonalWord> m_pending;
    std::optional<BatchVocabularyColumns> m_columns;
    // Starts as true so that a text without any heading can open with column names.
    bool m_columnNamesMayFollow = true;
    int m_idCounter = 0;
    BatchVocabularyImportResult m_result;
};

}  // namespace

// With null `columns` the fields are read by position.
BatchVocabularyLine parseBatchVocabularyLine(const QString& line,
                                             const BatchVocabularyColumns* columns) {
    return readWordLine(line, columns);
}

std::optional<BatchVocabularyColumns> batchVocabularyColumnNames(const QString& line) {
    return readColumnNames(line);
}

// Runs the import's line reader for its previews alone: finish() is not called, so the chapter
// name and the time passed in do not show. `maxLines` limits the previews returned, not the lines
// read, as blank lines and speaker labels give none.
BatchVocabularyTextPreview previewBatchVocabularyText(const QString& text, bool sentenceMode,
                                                      int maxLines) {
    BatchVocabularyTextPreview preview;
    ParseRun run(QStringLiteral("-"), vocabularyLanguages().front(), sentenceMode, 0,
                 /*previews=*/true);
    const QStringView all(text);
    qsizetype at = 0;
    int number = 0;
    // `<=` lets the empty line after a final newline, or an empty text, take one pass; `at` then
    // becomes one past the size and the loop ends.
    while (at <= all.size()) {
        qsizetype end = all.indexOf(u'\n', at);
        if (end < 0) {
            end = all.size();
        }
        // Counts blank lines too, so the number matches the line's place in the text, starting
        // from 1.
        ++number;
        const QStringView raw = all.mid(at, end - at);
        if (int(preview.lines.size()) < maxLines) {
            QString line = raw.toString();
            // The same apostrophe replacement as in parse(), so that the preview shows the word as
            // it would be stored.
            line.replace(QChar(0x2019), QLatin1Char('\''));
            if (std::optional<BatchVocabularyLinePreview> read = run.line(QStringView(line))) {
                read->lineNumber = number;
                preview.lines.push_back(std::move(*read));
            }
        } else if (std::any_of(raw.begin(), raw.end(), [](QChar ch) { return !ch.isSpace(); })) {
            // Past the limit lines are only counted, not read, so headings and speaker labels
            // count here as well.
            ++preview.moreLines;
        }
        at = end + 1;
    }
    return preview;
}

// An empty function selects the system clock; a given one decides the time that goes into the
// section ids.
BatchVocabularyImportParser::BatchVocabularyImportParser(std::function<qint64()> nowMicros)
    : m_nowMicros(nowMicros ? std::move(nowMicros) : std::function<qint64()>(&systemMicros)) {}

// A blank chapter name throws FormatException before any line is read, so later code can count on
// a non-empty default name.
BatchVocabularyImportResult BatchVocabularyImportParser::parse(const QString& chapterName,
                                                               const QString& text,
                                                               const VocabularyLanguage& language,
                                                               bool sentenceMode) const {
    const QString defaultName = jsTrim(chapterName);
    if (defaultName.isEmpty()) {
        throw FormatException(UiI18n::tr(QStringLiteral("common.enter.chapter.name")));
    }
    ParseRun run(defaultName, language, sentenceMode, m_nowMicros(), /*previews=*/false);
    // The views handed to the run point into this copy, so it has to live until the loop is done.
    const QString normalized = QString(text).replace(QChar(0x2019), QLatin1Char('\''));
    const QStringView all(normalized);
    qsizetype at = 0;
    while (at <= all.size()) {
        qsizetype end = all.indexOf(u'\n', at);
        if (end < 0) {
            end = all.size();
        }
        run.line(all.mid(at, end - at));
        at = end + 1;
    }
    return run.finish();
}

}  // namespace corvanta
