/*
 * Scans the C++ and QML sources of two folders for string literals in human language and reports
 * those the translation catalogue cannot reach. literalsOf splits a source into its literals and a
 * copy without comments, and small predicates then decide whether a literal is shown text. Such a
 * text passes if it has the form of a key, is known to the catalogue, or stands in the allow-list.
 * A second test holds the allow-list against the files it names. Both read the source tree from
 * disk when they run, so it must be present under CORVANTA_TEST_SOURCE_DIR.
 */
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include "texts_test_support.h"

namespace {

const QString kRoot = QStringLiteral(CORVANTA_TEST_SOURCE_DIR);
const QString kCatalogues = kRoot + QStringLiteral("/corvanta_app/l10n/catalogues");

// Texts that stay literal on purpose. An empty literal covers the whole file.
struct AllowedLiteral {
    // Path relative to kRoot with forward slashes, compared exactly; a moved file needs its entry
    // changed.
    const char* file;
    // UTF-8 text as it is written between the quotes in the source, with escapes not decoded.
    const char* literal;
    const char* reason;
};

// An entry with a literal excuses that exact text in that one file, so a second text in the splash
// header would still be reported. A whole-file entry also excuses texts added to the file later,
// so a narrow entry is the stricter choice.
const AllowedLiteral kAllowed[] = {
    {"tessera_kit/src/status/p_splash_logic.h", "曜衡集", "the product name in every language"},
    {"corvanta_app/l10n/app_locale.cpp", "", "each language names itself in its own script"},
    {"corvanta_app/pages/settings/settings_language_table.cpp", "",
     "the Chinese badges of the language picker name their script in every language"},
    {"corvanta_app/services/dictation/learning_plan_language_code.cpp", "",
     "matches the language names that book data carries"},
    {"corvanta_app/pages/learning_plan/shared/learning_plan_book_styles.cpp", "",
     "matches exam tags in book names from the corpus"},
    {"corvanta_app/services/dictation/word_image_search_text.cpp", "",
     "matches language names in the image index"},
    {"corvanta_app/pages/article_listening/article_listening_controller.cpp", "",
     "category keywords matched in book tags and names; the book data's count units"},
    {"corvanta_app/pages/dictation/playback/translation_speech_text.cpp", "",
     "patterns that strip labels from translation data before it is spoken"},
    {"corvanta_app/services/section_recorder/auto_typing_typo_generator.cpp", "",
     "the accented letters the recorder's misspellings strip"},
    {"corvanta_app/services/section_recorder/apple_av_asset_writer_bridge.cpp", "",
     "the writer's log lines; its messages are source texts the recorder's views translate"},
    {"corvanta_app/services/section_recorder/offscreen_video_synthesizer.cpp", "",
     "the video's file name parts and the fallback frame's own labels"},
    {"corvanta_app/services/section_recorder/auto_typing_recorder_controller.cpp", "",
     "the typing video's file name parts, a log line and the cancel text matched in a reason"},
    {"corvanta_app/pages/profile/about_agreements_content_state.cpp", "",
     "the intellectual-property notice is binding in Chinese in every interface language"},
    {"corvanta_app/services/personal_vocabulary/batch_vocabulary_import_parser.cpp", "",
     "the column names word lists are written with, matched in the files learners import"},
    {"corvanta_app/services/utils/user_facing_error_message.cpp", "",
     "masks port numbers inside error texts and keeps their own word for port"},
    {"corvanta_app/services/auth/login_session.cpp", "",
     "matches the backend's expired-session messages; names diagnostic stages"},
    {"corvanta_app/services/personal_vocabulary/personal_vocabulary_api.cpp", "未选择",
     "a field value the backend stores, not shown"},
    {"corvanta_app/services/auth/app_startup_progress.cpp", "",
     "labels of the start-up diagnostic report that is copied for support"},
    {"corvanta_app/app/app_startup_sequence.cpp", "", "diagnostic stage names"},
    {"corvanta_app/services/auth/auth_session_controller.cpp", "",
     "diagnostic stage names, and the built-in text for a key no catalogue knows"},
    {"corvanta_app/auth/login_controller.h", "查询设备地区", "a diagnostic stage name"},
    {"corvanta_app/services/device_management/device_management_client.h", "验证设备会话",
     "a diagnostic stage name"},
    {"tessera_kit/src/qr/PQrRefreshPrompt.qml", "INVALID_LOGIN_QR_PLACEHOLDER",
     "the dummy code's payload, drawn blurred and never read"},
};

using corvanta::testing::readCatalogueFile;

// What trText can translate: every source text and alias, and the fixed pieces of the texts with
// placeholders (code that appends an argument to such a piece builds the pattern's text).
struct KnownTexts {
    // Complete source texts and aliases, trimmed, with placeholders such as {0} still in them.
    QSet<QString> whole;
    // The trimmed parts between placeholders. A text like "共 {0} 项" gives "共" and "项".
    QSet<QString> pieces;

    // Blanks around a literal do not matter, so "共 " in code that appends a number is found as the
    // piece "共". Otherwise the match is exact: a longer text that merely contains a known piece is
    // not covered.
    bool covers(const QString& text) const {
        const QString trimmed = text.trimmed();
        return whole.contains(text) || whole.contains(trimmed) || pieces.contains(trimmed);
    }
};

KnownTexts knownTexts() {
    static const QRegularExpression placeholder(QStringLiteral("\\{\\d+\\}"));
    KnownTexts known;
    auto add = [&](const QString& text) {
        known.whole.insert(text.trimmed());
        if (text.contains(placeholder)) {
            for (const QString& piece : text.split(placeholder, Qt::SkipEmptyParts)) {
                // A pattern like "{0} {1}" leaves only a blank between its placeholders, which
                // would otherwise become an empty piece.
                if (!piece.trimmed().isEmpty()) {
                    known.pieces.insert(piece.trimmed());
                }
            }
        }
    };
    const QJsonObject source = readCatalogueFile(kCatalogues + QStringLiteral("/ui_source.json"));
    for (auto it = source.begin(); it != source.end(); ++it) {
        // The texts are collected, not their keys; keys in the code are recognised by their form
        // in isSemanticKey.
        add(it.value().toString());
    }
    const QJsonObject aliases =
        readCatalogueFile(kCatalogues + QStringLiteral("/ui_source_aliases.json"));
    for (auto it = aliases.begin(); it != aliases.end(); ++it) {
        // Each alias entry is a list. A value that is not an array converts to an empty one and
        // adds nothing.
        for (const QJsonValue& alias : it.value().toArray()) {
            add(alias.toString());
        }
    }
    return known;
}

struct Literal {
    // Content between the quotes, with backslash escapes left as written.
    QString text;
    // Counted from 1 in the original file, for the report.
    int line = 0;
    qsizetype start = 0;  // offset of the opening quote in the stripped source
};

// The string literals of a C++ or QML source, outside comments. Single quotes open a literal too
// (JavaScript strings, C++ character literals); a literal ends at its quote or the line's end.
QList<Literal> literalsOf(const QString& source, QString* stripped) {
    QList<Literal> literals;
    stripped->clear();
    stripped->reserve(source.size());
    int line = 1;
    const qsizetype n = source.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = source.at(i);
        if (c == QLatin1Char('/') && i + 1 < n && source.at(i + 1) == QLatin1Char('/')) {
            // Stops at the line break without consuming it, so the next pass counts the line and
            // copies the break.
            while (i < n && source.at(i) != QLatin1Char('\n')) {
                ++i;
            }
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && source.at(i + 1) == QLatin1Char('*')) {
            const qsizetype end = source.indexOf(QLatin1String("*/"), i + 2);
            // A block comment without an end runs to the end of the source.
            const qsizetype stop = end < 0 ? n : end + 2;
            // The comment is skipped in one go, so its line breaks have to be counted here.
            line += int(QStringView(source).mid(i, stop - i).count(QLatin1Char('\n')));
            // One space keeps the code on either side apart. The comment's line breaks are not
            // copied, so line numbers cannot be worked out from the stripped copy and are counted
            // separately.
            stripped->append(QLatin1Char(' '));
            i = stop;
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            QString text;
            qsizetype j = i + 1;
            while (j < n && source.at(j) != c && source.at(j) != QLatin1Char('\n')) {
                // The character after a backslash is taken without being tested, so an escaped
                // quote does not end the literal: a\"b stays one literal of four characters.
                if (source.at(j) == QLatin1Char('\\') && j + 1 < n) {
                    text.append(source.at(j));
                    ++j;
                }
                text.append(source.at(j));
                ++j;
            }
            // Taken before the append below, when the size of the copy is exactly where the
            // opening quote will land.
            literals.append({text, line, stripped->size()});
            // If the source ends inside a literal, j equals n and there is no closing quote to
            // copy, hence the limit.
            stripped->append(QStringView(source).mid(i, qMin(j + 1, n) - i));
            i = j + 1;
            continue;
        }
        if (c == QLatin1Char('\n')) {
            ++line;
        }
        stripped->append(c);
        ++i;
    }
    return literals;
}

// Needs at least two parts joined by dots, where a later part may be all digits: "login.step.2"
// fits, "login" and "Log in" do not. Without this test, a key bound to a QML text property would
// be taken for English words.
bool isSemanticKey(const QString& text) {
    static const QRegularExpression key(
        QStringLiteral("^[a-z][A-Za-z0-9]*(?:\\.(?:[a-z][A-Za-z0-9]*|\\d+))+$"));
    return key.match(text).hasMatch();
}

// A letter outside ASCII: Chinese, Japanese, Korean, Cyrillic, accented Latin and so on.
bool hasForeignLetter(const QString& text) {
    for (const QChar c : text) {
        // The letter test leaves out symbols and punctuation beyond ASCII, so a literal holding
        // only an ellipsis or an arrow is not taken for language.
        if (c.unicode() > 0x7f && c.isLetter()) {
            return true;
        }
    }
    return false;
}

// In QML, an English literal bound to a property that shows text ("text:", "label:",
// "property string menuLabel:").
bool isQmlTextBinding(const QString& stripped, qsizetype quote) {
    // The name and its colon must come directly before the quote, since the pattern ends there.
    // The optional lower-case start lets compound names match: menuLabel is read as "menu" and
    // "Label".
    static const QRegularExpression binding(QStringLiteral(
        "(?:^|[\\s;{])(?:readonly\\s+)?(?:property\\s+string\\s+)?(?:[a-z][A-Za-z]*)?"
        "(?:[tT]ext|[lL]abel|[tT]itle|[tT]ooltip|placeholderText|[mM]essage|[cC]aption|"
        "[sS]ubtitle|[dD]escription|[hH]int)\\s*:\\s*$"));
    // Looks at the stripped copy, where a block comment between the colon and the quote is only a
    // space and does not hide the binding.
    const qsizetype lineStart = stripped.lastIndexOf(QLatin1Char('\n'), quote - 1) + 1;
    return binding.match(stripped.mid(lineStart, quote - lineStart)).hasMatch();
}

bool isEnglishWords(const QString& text) {
    // Two ASCII letters in a row are enough, so "OK" counts, while "x", "%1" or "12:30" do not.
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    return word.match(text).hasMatch();
}

bool allowed(const QString& file, const QString& literal) {
    for (const AllowedLiteral& entry : kAllowed) {
        // A file may have several entries, so one whose literal differs does not end the search.
        if (file == QLatin1String(entry.file) &&
            (entry.literal[0] == '\0' || literal == QString::fromUtf8(entry.literal))) {
            return true;
        }
    }
    return false;
}

// GIVEN every QML file and C++ source of the module and the kit WHEN their string literals are
// read THEN each human-language text is a key, or a text the catalogue translates, or allowed
// with a reason.
TEST(InterfaceLiterals, everyShownTextGoesThroughTheCatalogue) {
    const KnownTexts known = knownTexts();
    // Stops early if the catalogue came back nearly empty; otherwise almost every translated text
    // would be listed as an offender.
    ASSERT_GT(known.whole.size(), 100);
    QStringList offenders;
    int files = 0;
    for (const char* folder : {"corvanta_app", "tessera_kit/src"}) {
        QDirIterator it(kRoot + QLatin1Char('/') + QLatin1String(folder), {"*.cpp", "*.h", "*.qml"},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = QDir(kRoot).relativeFilePath(path);
            if (relative.startsWith(QLatin1String("corvanta_app/l10n/catalogues/"))) {
                continue;
            }
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                continue;
            }
            ++files;
            const bool qml = path.endsWith(QLatin1String(".qml"));
            // Declared outside the inner loop because literal.start is an offset into it.
            // literalsOf fills it once, before the first literal is examined.
            QString stripped;
            for (const Literal& literal :
                 literalsOf(QString::fromUtf8(file.readAll()), &stripped)) {
                const QString& text = literal.text;
                // Letters outside ASCII count in both languages. English counts only in QML at a
                // text property, because C++ literals are full of English that is not shown, such
                // as names and paths.
                const bool human =
                    hasForeignLetter(text) ||
                    (qml && isEnglishWords(text) && isQmlTextBinding(stripped, literal.start));
                if (!human || isSemanticKey(text) || known.covers(text) ||
                    allowed(relative, text)) {
                    continue;
                }
                // Offenders are collected so that one run reports them all. The text is filled in
                // last, so a %1 inside it is not mistaken for a place to fill.
                offenders
                    << QStringLiteral("%1:%2: \"%3\"").arg(relative).arg(literal.line).arg(text);
            }
        }
    }
    // A wrong root would find no files and therefore no offenders, and the test would pass without
    // having checked anything.
    ASSERT_GT(files, 100);
    EXPECT_TRUE(offenders.isEmpty()) << "texts that bypass the catalogue:\n"
                                     << offenders.join(QLatin1Char('\n')).toStdString();
}

// GIVEN the allow-list WHEN its entries are checked THEN each names a file that exists and holds
// the literal, so that a stale entry cannot hide a new text.
TEST(InterfaceLiterals, allowListEntriesAreLive) {
    for (const AllowedLiteral& entry : kAllowed) {
        QFile file(kRoot + QLatin1Char('/') + QLatin1String(entry.file));
        // Ends the test at the first file that cannot be opened, while the two checks below let
        // the loop go on.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << entry.file;
        // Searches the raw file, comments included. For a whole-file entry this is true of any
        // content, so opening the file above is its real check.
        EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(QString::fromUtf8(entry.literal)))
            << entry.file << ": " << entry.literal;
        EXPECT_STRNE(entry.reason, "");
    }
}

}  // namespace
