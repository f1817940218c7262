/*
 * Works out on a pool thread which documents a QML document needs, then loads them one by one on
 * the object's own thread. start() gives the worker copies of the URL and the import paths, so it
 * touches neither the engine nor this object. The watcher brings the order back, and a zero timer
 * drives the loads until the order is used up or stop() is called. The number of loaded documents
 * is also the position in the order. Stopping does not interrupt a running worker; its result is
 * ignored.
 */
#include "sliced_document_preload.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPromise>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlFile>
#include <QRegularExpression>
#include <QSet>
#include <QThreadPool>
#include <QTimerEvent>

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

namespace velo {
namespace {

// A resource path such as ":/a/B.qml" becomes "qrc:/a/B.qml"; other paths become file URLs.
QUrl urlOf(const QString& path) {
    return path.startsWith(QLatin1Char(':')) ? QUrl(QStringLiteral("qrc") + path)
                                             : QUrl::fromLocalFile(path);
}

QString folderOf(const QString& path) {
    return path.left(path.lastIndexOf(QLatin1Char('/')));
}

// A file that cannot be opened reads as empty, and the callers treat both cases alike.
QString contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool startsName(QChar c) {
    return c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

bool inName(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// The words of the text outside comments and string literals that start with a capital letter:
// every type the document names is among them. A string ends with its line, so that a quote
// read wrongly (in a regular expression) costs one line.
QSet<QString> capitalisedNames(const QString& text) {
    QSet<QString> names;
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size) {
        const QChar c = text[i];
        const QChar next = i + 1 < size ? text[i + 1] : QChar();
        if (c == QLatin1Char('/') && next == QLatin1Char('/')) {
            while (i < size && text[i] != QLatin1Char('\n')) {
                ++i;
            }
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? size : end + 2;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('`')) {
            ++i;
            // Only a backtick string may cross lines.
            while (i < size && text[i] != c &&
                   (c == QLatin1Char('`') || text[i] != QLatin1Char('\n'))) {
                // A backslash takes the next character with it, so an escaped quote does not end
                // the string. This can step past the end, which the loop conditions allow for.
                i += text[i] == QLatin1Char('\\') ? 2 : 1;
            }
            ++i;
        } else if (startsName(c)) {
            // The whole name is consumed even when it starts in lower case; otherwise "myItem"
            // would yield "Item".
            const qsizetype start = i;
            while (i < size && inName(text[i])) {
                ++i;
            }
            if (c.isUpper()) {
                names.insert(text.mid(start, i - start));
            }
        } else {
            ++i;
        }
    }
    return names;
}

// The documents a document uses, and theirs, in an order where each comes after the ones it
// uses and the document last. Runs on a worker: it only reads files.
class DocumentWalk {
public:
    explicit DocumentWalk(QStringList resourceImportPaths)
        : m_resourceImportPaths(std::move(resourceImportPaths)) {}

    // A depth-first walk with its own stack instead of recursion. If A uses B and C, and B uses C,
    // the order is C, B, A. In a cycle, where A uses B and B uses A, the document reached first
    // comes last: B, A.
    QList<QUrl> leavesFirst(const QUrl& document) {
        struct Pending {
            QUrl document;
            QList<QUrl> uses;
            qsizetype next = 0;
        };
        QList<QUrl> order;
        QSet<QUrl> seen{document};
        std::vector<Pending> pending{{document, usesOf(document)}};
        while (!pending.empty()) {
            Pending& top = pending.back();
            if (top.next == top.uses.size()) {
                order.append(top.document);
                pending.pop_back();
                continue;
            }
            // The stack may move its entries as it grows.
            const QUrl used = top.uses[top.next++];
            if (!seen.contains(used)) {
                // Marked when pushed, not when finished, so that a cycle ends and a document used
                // twice is listed once.
                seen.insert(used);
                pending.push_back({used, usesOf(used)});
            }
        }
        return order;
    }

private:
    // A module's or a folder's documents by type name.
    using Types = QHash<QString, QUrl>;

    QList<QUrl> usesOf(const QUrl& document) {
        const QString path = QQmlFile::urlToLocalFileOrQrc(document);
        const QString text = contentsOf(path);
        // An unreadable document counts as using nothing, but leavesFirst() still lists it.
        if (text.isEmpty()) {
            return {};
        }
        const QString folder = folderOf(path);
        QList<const Types*> visible{&folderTypes(folder)};
        // The first group takes a module's URI, the second a quoted path. From "import
        // QtQuick.Controls 2.15" the first group holds "QtQuick.Controls"; the version and any
        // "as" name are ignored.
        static const QRegularExpression imports(
            QStringLiteral(R"re(^\s*import\s+(?:([A-Za-z_][\w.]*)|"([^"]+)"))re"),
            QRegularExpression::MultilineOption);
        for (auto it = imports.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch import = it.next();
            if (import.hasCaptured(1)) {
                visible.append(&moduleTypes(import.captured(1)));
            } else if (!import.captured(2).endsWith(QLatin1String(".js"))) {
                // Relative to the importing document: "../parts" seen from ":/app/pages" gives
                // ":/app/parts".
                visible.append(
                    &folderTypes(QDir::cleanPath(folder + QLatin1Char('/') + import.captured(2))));
            }
        }
        QSet<QUrl> uses;
        for (const QString& name : capitalisedNames(text)) {
            // The search does not stop at the first match: a name that several imports hold adds
            // each of their documents, as nothing here decides which one QML would pick.
            for (const Types* types : visible) {
                const auto found = types->constFind(name);
                if (found != types->cend() && *found != document) {
                    uses.insert(*found);
                }
            }
        }
        // The iteration order of a QSet can differ from run to run; sorting gives the same load
        // order for the same files.
        QList<QUrl> sorted(uses.cbegin(), uses.cend());
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    }

    // What a folder's implicit import holds: what its qmldir names, else its documents.
    const Types& folderTypes(const QString& folder) {
        if (const auto found = m_folderTypes.find(folder); found != m_folderTypes.end()) {
            return found->second;
        }
        Types types;
        const QString qmldir = contentsOf(folder + QStringLiteral("/qmldir"));
        for (const QString& line : qmldir.split(QLatin1Char('\n'))) {
            QStringList words = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
            // A singleton is left to the documents that use it: loaded on its own, before its
            // module's qmldir has made it a singleton type, it fails, and so would they then.
            if (words.isEmpty() || words.first() == QLatin1String("singleton")) {
                continue;
            }
            // With the keyword removed, an internal type's line reads like an ordinary one.
            if (words.first() == QLatin1String("internal")) {
                words.removeFirst();
            }
            // The last word is the file whether or not a version stands between: "Button 1.0
            // Button.qml" maps Button to Button.qml. A later line for the same name replaces the
            // earlier one. The size is checked first because a lone "internal" leaves the list
            // empty.
            if (words.size() >= 2 && words.first().front().isUpper() &&
                words.last().endsWith(QLatin1String(".qml"))) {
                types.insert(words.first(),
                             urlOf(QDir::cleanPath(folder + QLatin1Char('/') + words.last())));
            }
        }
        if (qmldir.isEmpty()) {
            for (const QString& name :
                 QDir(folder).entryList({QStringLiteral("*.qml")}, QDir::Files)) {
                types.insert(QFileInfo(name).completeBaseName(),
                             urlOf(folder + QLatin1Char('/') + name));
            }
        }
        // Node-based: the references handed out before stay valid.
        return m_folderTypes.emplace(folder, std::move(types)).first->second;
    }

    const Types& moduleTypes(const QString& uri) {
        if (const auto found = m_moduleTypes.find(uri); found != m_moduleTypes.end()) {
            return found->second;
        }
        // "App.Controls" under the import path ":/qml" is looked for in ":/qml/App/Controls". The
        // first import path with a qmldir there wins.
        const QString relative = QString(uri).replace(QLatin1Char('.'), QLatin1Char('/'));
        Types types;
        for (const QString& importPath : m_resourceImportPaths) {
            const QString folder = QDir::cleanPath(importPath + QLatin1Char('/') + relative);
            if (QFileInfo::exists(folder + QStringLiteral("/qmldir"))) {
                types = folderTypes(folder);
                break;
            }
        }
        // A module found nowhere is remembered as an empty set, so its types add no documents and
        // it is not searched for again.
        return m_moduleTypes.emplace(uri, std::move(types)).first->second;
    }

    QStringList m_resourceImportPaths;
    std::unordered_map<QString, Types> m_folderTypes;
    std::unordered_map<QString, Types> m_moduleTypes;
};

}  // namespace

SlicedDocumentPreload::SlicedDocumentPreload(QQmlEngine* engine, const QUrl& document,
                                             std::chrono::milliseconds slice, QObject* parent)
    : QObject(parent), m_engine(engine), m_document(document), m_slice(slice) {
    connect(&m_walk, &QFutureWatcherBase::finished, this, [this] {
        // stop() may have come while the worker ran; starting the timer now would load documents
        // after finished() was sent.
        if (m_finished) {
            return;
        }
        m_order = m_walk.result();
        // A zero timer: the next turn of the loop, after what is already waiting in it.
        m_turns.start(0, Qt::CoarseTimer, this);
    });
}

void SlicedDocumentPreload::start() {
    // One use per object: a second start, or a start after stop(), does nothing.
    if (m_started || m_finished) {
        return;
    }
    m_started = true;
    // Only modules in resources are looked into: the application's own, and Qt's where its
    // module keeps its documents there.
    QStringList resourceImportPaths;
    // The list is taken here, before the worker starts, to keep the engine out of the other
    // thread. "qrc:/qml" becomes ":/qml", the form that QFile and QDir read.
    for (const QString& path : m_engine->importPathList()) {
        if (path.startsWith(QLatin1String("qrc:"))) {
            resourceImportPaths.append(QLatin1Char(':') + path.mid(4));
        } else if (path.startsWith(QLatin1Char(':'))) {
            resourceImportPaths.append(path);
        }
    }
    auto promise = std::make_shared<QPromise<QList<QUrl>>>();
    m_walk.setFuture(promise->future());
    promise->start();
    QThreadPool::globalInstance()->start(
        [promise, document = m_document, paths = std::move(resourceImportPaths)] {
            promise->addResult(DocumentWalk(paths).leavesFirst(document));
            promise->finish();
        });
}

void SlicedDocumentPreload::stop() {
    if (!m_finished) {
        finish();
    }
}

void SlicedDocumentPreload::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_turns.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    QElapsedTimer turn;
    turn.start();
    // The time is checked only after a load, so a turn can overrun its slice. With a slice of 4 ms
    // and loads of 3 ms, a turn loads two documents and ends at 6 ms; the timer keeps firing for
    // the rest.
    do {
        // In range on each pass: the order holds at least the document itself, and the turn
        // returns once both lists are equally long.
        const QUrl document = m_order.at(m_loaded.size());
        // Owned by this object. Its status is not looked at, so documentLoaded() does not tell
        // whether the document compiled.
        new QQmlComponent(m_engine, document, QQmlComponent::PreferSynchronous, this);
        m_loaded.append(document);
        emit documentLoaded(document);
        // A slot may have called stop(), which empties the order; going on would index past its
        // end. Members are read after the signal, so a slot must not delete this object directly.
        if (m_finished) {
            return;
        }
        if (m_loaded.size() == m_order.size()) {
            finish();
            return;
        }
    } while (std::chrono::nanoseconds(turn.nsecsElapsed()) < m_slice);
}

// The state is settled before the signal goes out, so a slot that calls stop() does not send
// finished() a second time.
void SlicedDocumentPreload::finish() {
    m_turns.stop();
    m_finished = true;
    m_order.clear();
    emit finished();
}

}  // namespace velo
