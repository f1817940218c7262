#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

const QString kRoot = QStringLiteral(CORVANTA_TEST_SOURCE_DIR);

// Text items that show markup on purpose; each builds it from escaped data only.
struct MarkupText {
    const char* file;
    const char* reason;
};

const MarkupText kMarkupTexts[] = {
    {"corvanta_app/pages/dictation/listening/ListeningWordList.qml",
     "the header's label and value pass through escaped() before the bold markup is added"},
};

// Qt's default for Text and Label is AutoText: a data text that looks like markup is drawn as
// markup, and an <img> in it is fetched from any host. Every text item that shows more than a
// fixed text therefore names its format.
struct TextItem {
    QString type;
    int line = 0;
    QString textBinding;  // empty when the item binds no text
    bool hasTextBinding = false;
    QString textFormat;  // empty when the item names none
};

qsizetype skipString(const QString& source, qsizetype at) {
    const QChar quote = source.at(at);
    qsizetype j = at + 1;
    while (j < source.size() && source.at(j) != quote && source.at(j) != u'\n') {
        j += source.at(j) == u'\\' ? 2 : 1;
    }
    return std::min(j + 1, source.size());
}

bool isQuote(QChar c) {
    return c == u'"' || c == u'\'' || c == u'`';
}

// Comments become spaces, so offsets and lines stay where they were.
QString withoutComments(const QString& source) {
    QString out = source;
    for (qsizetype i = 0; i < out.size();) {
        if (isQuote(out.at(i))) {
            i = skipString(out, i);
        } else if (out.mid(i, 2) == QLatin1String("//")) {
            while (i < out.size() && out.at(i) != u'\n') {
                out[i++] = u' ';
            }
        } else if (out.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype end = out.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype stop = end < 0 ? out.size() : end + 2;
            for (; i < stop; ++i) {
                if (out.at(i) != u'\n') {
                    out[i] = u' ';
                }
            }
        } else {
            ++i;
        }
    }
    return out;
}

// The statements directly inside an object's braces, cut at line ends and semicolons; nested
// objects and expressions stay inside their statement.
QStringList ownStatements(const QString& source, qsizetype open, qsizetype* close) {
    QStringList statements;
    QString current;
    int depth = 0;
    qsizetype i = open + 1;
    for (; i < source.size(); ++i) {
        const QChar c = source.at(i);
        if (isQuote(c)) {
            const qsizetype end = skipString(source, i);
            current += source.mid(i, end - i);
            i = end - 1;
            continue;
        }
        if (c == u'{' || c == u'(' || c == u'[') {
            ++depth;
        } else if (c == u'}' || c == u')' || c == u']') {
            if (depth == 0) {
                break;
            }
            --depth;
        }
        if (depth == 0 && (c == u'\n' || c == u';')) {
            statements << current;
            current.clear();
        } else {
            current += c;
        }
    }
    statements << current;
    *close = i;
    return statements;
}

QList<TextItem> textItemsOf(const QString& raw) {
    static const QRegularExpression item(
        QStringLiteral("(?<![\\w.])(Text|Label|TextEdit|TextArea)\\s*\\{"));
    static const QRegularExpression property(
        QStringLiteral("^\\s*(textFormat|text)\\s*:\\s*(.*)$"),
        QRegularExpression::DotMatchesEverythingOption);
    const QString source = withoutComments(raw);
    QList<TextItem> items;
    for (auto it = item.globalMatch(source); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        TextItem found;
        found.type = match.captured(1);
        found.line = int(QStringView(source).left(match.capturedStart()).count(u'\n')) + 1;
        qsizetype close = 0;
        for (const QString& statement :
             ownStatements(source, match.capturedEnd() - 1, &close)) {
            const QRegularExpressionMatch binding = property.match(statement);
            if (!binding.hasMatch()) {
                continue;
            }
            if (binding.captured(1) == QLatin1String("textFormat")) {
                found.textFormat = binding.captured(2).trimmed();
            } else {
                found.hasTextBinding = true;
                found.textBinding = binding.captured(2).trimmed();
            }
        }
        items << found;
    }
    return items;
}

// A binding that can only give a fixed text: literals and catalogue calls on a literal key
// (optionally with a suffix appended to the key), chosen by any condition.
bool showsOnlyFixedText(const QString& binding) {
    static const QRegularExpression catalogueCall(QStringLiteral(
        "(?:\\b\\w+\\.)?(?:tr|qsTr)\\s*\\(\\s*(?:\"[^\"]*\"|'[^']*')(?:\\s*\\+\\s*[\\w.\\[\\]]+)?\\s*\\)"));
    static const QRegularExpression literal(
        QStringLiteral("\"(?:[^\"\\\\]|\\\\.)*\"|'(?:[^'\\\\]|\\\\.)*'"));
    static const QRegularExpression identifier(QStringLiteral("[A-Za-z_$][\\w$]*"));
    QString rest = binding;
    rest.replace(catalogueCall, QStringLiteral(" "));
    rest.replace(literal, QStringLiteral(" "));
    QStringList branches = rest.split(QRegularExpression(QStringLiteral("[?:]")));
    if (branches.size() > 1) {
        branches.removeFirst();  // the condition
    }
    for (const QString& branch : branches) {
        if (branch.contains(identifier)) {
            return false;
        }
    }
    return true;
}

bool isPlain(const QString& format) {
    return format == QLatin1String("Text.PlainText") ||
           format == QLatin1String("TextEdit.PlainText");
}

bool isMarkupAllowed(const QString& relative) {
    for (const MarkupText& entry : kMarkupTexts) {
        if (relative == QLatin1String(entry.file)) {
            return true;
        }
    }
    return false;
}

// GIVEN QML snippets WHEN their text items are read THEN the items that show data without a
// format are the ones found, and fixed texts or named formats pass.
TEST(PlainTextBindings, theScanFindsDataTextsWithoutAFormat) {
    struct Case {
        const char* qml;
        bool offends;
    };
    const Case cases[] = {
        {"Text {\n text: modelData.word\n}", true},
        {"Label { text: row.word.savedAnswer; font.bold: true }", true},
        {"TextArea {\n text: root.form ? root.form.detailText : \"\"\n}", true},
        {"Text {\n text: UiTexts.tr(\"study.no.examples\", [word])\n}", true},
        {"Text {\n textFormat: Text.PlainText\n text: modelData.word\n}", false},
        {"Text {\n text: UiTexts.tr(\"common.show.more\")\n}", false},
        {"Text {\n text: open ? UiTexts.tr(\"a.b\") : UiTexts.tr(\"a.c\")\n}", false},
        {"Text {\n text: \"·\"\n}", false},
        // A child's own binding is the child's; the outer item binds no text.
        {"Text {\n color: \"red\"\n Text { textFormat: Text.PlainText; text: name }\n}", false},
        {"Item {\n // Text { text: name }\n}", false},
    };
    for (const Case& c : cases) {
        bool offends = false;
        for (const TextItem& item : textItemsOf(QString::fromUtf8(c.qml))) {
            offends = offends || (item.hasTextBinding && item.textFormat.isEmpty() &&
                                  !showsOnlyFixedText(item.textBinding));
        }
        EXPECT_EQ(offends, c.offends) << c.qml;
    }
}

// GIVEN every QML file of the module and the kit WHEN their text items are read THEN each that
// shows more than a fixed text names its format, plain unless the file is listed as building
// markup from escaped data.
TEST(PlainTextBindings, everyDataTextNamesAPlainFormat) {
    QStringList offenders;
    int files = 0;
    for (const char* folder : {"corvanta_app", "tessera_kit"}) {
        QDirIterator it(kRoot + QLatin1Char('/') + QLatin1String(folder), {"*.qml"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = QDir(kRoot).relativeFilePath(path);
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << relative.toStdString();
            ++files;
            for (const TextItem& item : textItemsOf(QString::fromUtf8(file.readAll()))) {
                const QString where =
                    QStringLiteral("%1:%2 %3").arg(relative).arg(item.line).arg(item.type);
                if (!item.textFormat.isEmpty() && !isPlain(item.textFormat) &&
                    !isMarkupAllowed(relative)) {
                    offenders << where + QStringLiteral(" shows markup: ") + item.textFormat;
                } else if (item.hasTextBinding && item.textFormat.isEmpty() &&
                           !showsOnlyFixedText(item.textBinding)) {
                    offenders << where + QStringLiteral(": ") + item.textBinding.left(80);
                }
            }
        }
    }
    ASSERT_GT(files, 100);
    EXPECT_TRUE(offenders.isEmpty()) << "text items without a plain format:\n"
                                     << offenders.join(u'\n').toStdString();
}

// GIVEN the markup list THEN each entry names a file that exists and still shows markup.
TEST(PlainTextBindings, markupEntriesAreLive) {
    for (const MarkupText& entry : kMarkupTexts) {
        QFile file(kRoot + QLatin1Char('/') + QLatin1String(entry.file));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << entry.file;
        EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(QLatin1String("StyledText")))
            << entry.file;
        EXPECT_STRNE(entry.reason, "");
    }
}

}  // namespace
