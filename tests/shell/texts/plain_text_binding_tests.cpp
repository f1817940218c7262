#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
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
// markup, and an <img> in it is fetched from any host. The toolkit's controls draw their `text`
// the same way (and an <img> there crashes Qt 6.4's label), as do the attached tooltip, a
// dialog's header and a field's placeholder. Every object is read for those properties.
struct QmlObject {
    QString type;  // the last part of a qualified name
    int line = 0;
    QMap<QString, QString> bindings;  // own property bindings, name to expression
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

// A statement that begins with an operator, or follows one that ends with one, goes on the
// statement before it: `text: open\n ? a : b` is one binding.
QStringList joinedStatements(const QStringList& statements) {
    static const QRegularExpression leads(QStringLiteral("^\\s*[?:+*/%|&.-]"));
    static const QRegularExpression trails(QStringLiteral("(?:[?:+*/%|&(,=-])\\s*$"));
    QStringList joined;
    for (const QString& statement : statements) {
        if (!joined.isEmpty() && !statement.trimmed().isEmpty() &&
            (leads.match(statement).hasMatch() || trails.match(joined.last()).hasMatch())) {
            joined.last() += u' ' + statement;
        } else {
            joined << statement;
        }
    }
    return joined;
}

QList<QmlObject> qmlObjectsOf(const QString& raw) {
    static const QRegularExpression object(
        QStringLiteral("(?<![\\w.])((?:[A-Z]\\w*\\.)?([A-Z]\\w*))\\s*\\{"));
    static const QRegularExpression property(
        QStringLiteral("^\\s*([A-Za-z_][\\w.]*)\\s*:\\s*(.*)$"),
        QRegularExpression::DotMatchesEverythingOption);
    const QString source = withoutComments(raw);
    QList<QmlObject> objects;
    for (auto it = object.globalMatch(source); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        QmlObject found;
        found.type = match.captured(2);
        found.line = int(QStringView(source).left(match.capturedStart()).count(u'\n')) + 1;
        qsizetype close = 0;
        for (const QString& statement :
             joinedStatements(ownStatements(source, match.capturedEnd() - 1, &close))) {
            const QRegularExpressionMatch binding = property.match(statement);
            if (binding.hasMatch()) {
                found.bindings.insert(binding.captured(1), binding.captured(2).trimmed());
            }
        }
        objects << found;
    }
    return objects;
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

bool isTextItem(const QString& type) {
    static const QStringList types{"Text", "Label", "TextEdit", "TextArea"};
    return types.contains(type);
}

// Toolkit controls whose style draws `text` with its own (rich-text capable) label unless the
// object gives its own content item.
bool drawsToolkitLabel(const QString& type) {
    static const QStringList types{
        "AbstractButton", "Button",      "ToolButton",   "RoundButton",    "DelayButton",
        "ItemDelegate",   "CheckDelegate", "RadioDelegate", "SwitchDelegate", "SwipeDelegate",
        "MenuItem",       "MenuBarItem", "CheckBox",     "RadioButton",    "Switch",
        "TabButton",      "ToolTip",     "ComboBox"};
    return types.contains(type);
}

bool showsData(const QmlObject& object, const QString& name) {
    const auto binding = object.bindings.constFind(name);
    return binding != object.bindings.cend() && !showsOnlyFixedText(*binding);
}

// What of the object can draw a data text as markup; empty when nothing can.
QStringList markupOffences(const QmlObject& object, const QString& relative) {
    QStringList offences;
    const auto quote = [&](const QString& name) {
        return name + QStringLiteral(": ") + object.bindings.value(name).left(80);
    };
    const QString format = object.bindings.value(QStringLiteral("textFormat"));
    if (isTextItem(object.type)) {
        if (!format.isEmpty() && !isPlain(format) && !isMarkupAllowed(relative)) {
            offences << QStringLiteral("shows markup: ") + format;
        } else if (format.isEmpty() && showsData(object, QStringLiteral("text"))) {
            offences << quote(QStringLiteral("text"));
        }
    }
    const bool ownContent = object.bindings.contains(QStringLiteral("contentItem"));
    if (drawsToolkitLabel(object.type) && !ownContent) {
        for (const char* name : {"text", "displayText"}) {
            if (showsData(object, QLatin1String(name))) {
                offences << quote(QLatin1String(name)) + QStringLiteral(" (the toolkit's label)");
            }
        }
    }
    if (showsData(object, QStringLiteral("ToolTip.text"))) {
        offences << quote(QStringLiteral("ToolTip.text"));
    }
    // A submenu's title is drawn by the toolkit's menu item, a dialog's by its header label.
    if ((object.type == QLatin1String("Menu") ||
         (object.type == QLatin1String("Dialog") &&
          !object.bindings.contains(QStringLiteral("header")))) &&
        showsData(object, QStringLiteral("title"))) {
        offences << quote(QStringLiteral("title"));
    }
    if ((object.type == QLatin1String("TextField") || object.type == QLatin1String("TextArea")) &&
        showsData(object, QStringLiteral("placeholderText"))) {
        offences << quote(QStringLiteral("placeholderText"));
    }
    return offences;
}

QStringList markupOffencesIn(const QString& qml, const QString& relative = {}) {
    QStringList offences;
    for (const QmlObject& object : qmlObjectsOf(qml)) {
        for (const QString& offence : markupOffences(object, relative)) {
            offences << QStringLiteral("%1:%2 %3 %4")
                            .arg(relative)
                            .arg(object.line)
                            .arg(object.type, offence);
        }
    }
    return offences;
}

// GIVEN QML snippets WHEN their objects are read THEN the ones that can draw data as markup are
// found, and fixed texts, named formats and plain content items pass.
TEST(PlainTextBindings, theScanFindsDataTextsThatCanBeMarkup) {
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
        {"Text {\n text: open\n ? UiTexts.tr(\"a.b\")\n : UiTexts.tr(\"a.c\")\n}", false},
        {"Text {\n text: \"·\"\n}", false},
        // A child's own binding is the child's; the outer item binds no text.
        {"Text {\n color: \"red\"\n Text { textFormat: Text.PlainText; text: name }\n}", false},
        {"Item {\n // Text { text: name }\n}", false},
        // The word error report's list: the toolkit's label crashes on an <img>.
        {"ListView { delegate: ItemDelegate {\n text: modelData.label\n font.bold: true\n} }", true},
        {"ItemDelegate {\n text: modelData.label\n contentItem: PControlLabel {}\n}", false},
        {"Button { text: UiTexts.tr(\"common.close\") }", false},
        {"CheckBox { text: modelData.name }", true},
        {"T.MenuItem { text: entry.label }", true},
        {"ToolTip { text: row.word.tooltip }", true},
        {"PToolTip { text: row.word.tooltip }", false},
        // The today menu's and the calendar's titles in an attached tooltip.
        {"Text {\n textFormat: Text.PlainText\n text: header.title\n ToolTip.text: header.title\n}",
         true},
        {"CellText {\n text: record.section\n ToolTip.text: record ? record.source : \"\"\n}",
         true},
        {"Item { ToolTip.text: UiTexts.tr(\"common.close\") }", false},
        {"Menu { title: section.name }", true},
        {"Dialog { title: book.name }", true},
        {"Dialog { title: book.name; header: PText { text: book.name } }", false},
        {"TextField { placeholderText: root.hintText }", true},
        {"TextField { PFieldPlaceholder { text: root.hintText } }", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(!markupOffencesIn(QString::fromUtf8(c.qml)).isEmpty(), c.offends) << c.qml;
    }
}

template <typename Check>
QStringList offencesInEveryQmlFile(Check check) {
    QStringList offenders;
    int files = 0;
    for (const char* folder : {"corvanta_app", "tessera_kit"}) {
        QDirIterator it(kRoot + QLatin1Char('/') + QLatin1String(folder), {"*.qml"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = QDir(kRoot).relativeFilePath(path);
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                offenders << relative + QStringLiteral(": unreadable");
                continue;
            }
            ++files;
            offenders << check(QString::fromUtf8(file.readAll()), relative);
        }
    }
    if (files < 100) {
        offenders << QStringLiteral("only %1 QML files found").arg(files);
    }
    return offenders;
}

// GIVEN every QML file of the module and the kit WHEN their objects are read THEN nothing that
// shows more than a fixed text can draw it as markup: text items name a plain format (or the
// file is listed as building markup from escaped data), controls and tooltips draw plain
// content, and no dialog header or placeholder of the toolkit shows data.
TEST(PlainTextBindings, noDataTextCanBeMarkup) {
    const QStringList offenders = offencesInEveryQmlFile(
        [](const QString& qml, const QString& relative) { return markupOffencesIn(qml, relative); });
    EXPECT_TRUE(offenders.isEmpty()) << "data texts that can be drawn as markup:\n"
                                     << offenders.join(u'\n').toStdString();
}

// Properties of the kit and the shell whose text is looked up in the interface texts; each has
// a plain sibling (plainLabel, plainTooltip, plainTitle, translate: false) for data.
struct LookedUp {
    const char* type;
    const char* property;
};

const LookedUp kLookedUp[] = {
    {"PButton", "label"},
    {"PButton", "tooltip"},
    {"PButton", "semanticLabel"},
    {"AppAnchoredPopupMenu", "label"},
    {"PSidebarNavigationItem", "label"},
    {"PSidebarNavigationItem", "tooltip"},
    {"PProgressRing", "label"},
    {"PProgressSpinner", "semanticLabel"},
    {"ToolPageAppBar", "title"},
};

// A binding that reads a field of learner or word-book data: the last member it reads is one
// of these names. String literals are left out, so keys such as "common.book" do not count.
bool readsDataField(const QString& binding) {
    static const QRegularExpression literal(
        QStringLiteral("\"(?:[^\"\\\\]|\\\\.)*\"|'(?:[^'\\\\]|\\\\.)*'"));
    static const QRegularExpression field(QStringLiteral(
        "\\.\\s*(?:name|word|phonetic|translations?|sentence|sectionName|chapterName|bookName|"
        "corpusLabel|corpusName|displayName|displayTitle|nickname|sectionTitle|planName|tags?|"
        "note|answer|savedAnswer|source|section|chapter|book|currentWordLabel)\\b(?!\\s*[.(\\[])"));
    QString rest = binding;
    rest.replace(literal, QStringLiteral("\"\""));
    return rest.contains(field);
}

bool isObjectDeclaration(const QString& binding) {
    static const QRegularExpression declaration(
        QStringLiteral("^\\s*(?:[A-Z]\\w*\\.)?[A-Z]\\w*\\s*\\{|^\\s*\\["));
    return binding.contains(declaration);
}

// Where the object passes data through the interface-text lookup; empty when nowhere.
QStringList lookupOffences(const QmlObject& object) {
    QStringList offences;
    QStringList lookedUp;
    for (const LookedUp& entry : kLookedUp) {
        if (object.type == QLatin1String(entry.type)) {
            lookedUp << QLatin1String(entry.property);
        }
    }
    const QString translate = object.bindings.value(QStringLiteral("translate"));
    if ((object.type == QLatin1String("UiText") && translate != QLatin1String("false")) ||
        (object.type == QLatin1String("PText") && translate == QLatin1String("true"))) {
        lookedUp << QStringLiteral("sourceText");
    }
    for (const QString& name : lookedUp) {
        const QString binding = object.bindings.value(name);
        if (readsDataField(binding)) {
            offences << name + QStringLiteral(" is looked up: ") + binding.left(80);
        }
    }
    // The text a lookup call is given, in any binding: its first argument.
    static const QRegularExpression call(
        QStringLiteral("\\b(?:tr|trText|display|resolve|resolveText)\\s*\\(\\s*([^,)]*)"));
    for (auto it = object.bindings.cbegin(); it != object.bindings.cend(); ++it) {
        if (isObjectDeclaration(it.value())) {
            continue;  // the nested objects are read on their own
        }
        for (auto match = call.globalMatch(it.value()); match.hasNext();) {
            if (readsDataField(match.next().captured(1))) {
                offences << it.key() + QStringLiteral(" looks data up: ") + it.value().left(80);
                break;
            }
        }
    }
    return offences;
}

QStringList lookupOffencesIn(const QString& qml, const QString& relative = {}) {
    QStringList offences;
    for (const QmlObject& object : qmlObjectsOf(qml)) {
        for (const QString& offence : lookupOffences(object)) {
            offences << QStringLiteral("%1:%2 %3 %4")
                            .arg(relative)
                            .arg(object.line)
                            .arg(object.type, offence);
        }
    }
    return offences;
}

// GIVEN QML snippets WHEN their objects are read THEN data given to a looked-up property or a
// lookup call is found, and keys, fixed texts and the plain siblings pass.
TEST(PlainTextBindings, theScanFindsDataPassedThroughTheLookup) {
    struct Case {
        const char* qml;
        bool offends;
    };
    const Case cases[] = {
        // A personal section named "common.delete" showed "删除" in its card's tooltip.
        {"AppAnchoredPopupMenu { label: tile.modelData.name }", true},
        {"AppAnchoredPopupMenu { plainLabel: tile.modelData.name }", false},
        {"AppAnchoredPopupMenu { label: UiTexts.tr(\"common.section.actions\") }", false},
        {"PButton {\n label: root.v.hasCurrentWord ? root.v.currentWordLabel : \"\"\n}", true},
        {"PButton { plainLabel: root.v.currentWordLabel; tooltip: \"common.choose\" }", false},
        {"PSidebarNavigationItem { tooltip: root.extended ? undefined : root.displayName }", true},
        {"ToolPageAppBar { title: binding.plan.name }", true},
        {"ToolPageAppBar { plainTitle: binding.plan.name; title: \"reviewPlan.label\" }", false},
        {"UiText { sourceText: modelData.word }", true},
        {"UiText { sourceText: modelData.word; translate: false }", false},
        {"PText { sourceText: row.section; translate: true }", true},
        {"Text { textFormat: Text.PlainText; text: UiTexts.tr(modelData.name) }", true},
        {"Text { textFormat: Text.PlainText; text: UiTexts.tr(\"a.b\", [modelData.name]) }", false},
        {"Text { textFormat: Text.PlainText; text: UiTexts.tr(card.book.articleType ? \"a\" : \"b\") }",
         false},
        {"Item { Accessible.name: UiTexts.trText(record.chapter) }", true},
        {"Item { Accessible.name: \"common.book\" }", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(!lookupOffencesIn(QString::fromUtf8(c.qml)).isEmpty(), c.offends) << c.qml;
    }
}

// GIVEN every QML file of the module and the kit WHEN their objects are read THEN no word,
// section, chapter, book or learner text is passed through the interface-text lookup.
TEST(PlainTextBindings, noDataTextIsLookedUp) {
    const QStringList offenders = offencesInEveryQmlFile(
        [](const QString& qml, const QString& relative) { return lookupOffencesIn(qml, relative); });
    EXPECT_TRUE(offenders.isEmpty()) << "data texts passed through the interface texts:\n"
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
