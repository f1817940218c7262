/*
 * Creates QML objects, waits for them to settle, and finds, clicks, reads and photographs what
 * they show. Creation from a URL or from source goes through `createFrom`, which fails the test on
 * errors and on warnings gathered by a `QmlWarningCollector`. Searches and text walks follow the
 * visual item tree, and the text functions share `walkVisibleTexts` with different callbacks.
 * `ShownQmlItem` puts a bare item into a window of its own, while `QmlSourceWindow` expects source
 * whose root is a window.
 */
#include "qml_test_helpers.h"
#include "visible_text_items.h"

#include <QtQuickTest/quicktest.h>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <vector>

namespace corvanta::testing {

namespace {

// Qt's message handler is process-wide: collectors stack on it.
std::mutex g_mutex;
// Points into live collectors; each adds its list on construction and removes it on destruction,
// under the mutex.
std::vector<QStringList*> g_sinks;
QtMessageHandler g_previousHandler = nullptr;

void collectingHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg || type == QtCriticalMsg) {
        std::lock_guard lock(g_mutex);
        // Every live collector gets the message, so an outer one also sees what an inner one
        // caught.
        for (QStringList* sink : g_sinks) {
            sink->append(message);
        }
    }
    if (g_previousHandler != nullptr) {
        g_previousHandler(type, context, message);
    }
}

}  // namespace

// Listens in two places: the engine's own signal, if an engine is given, and the process-wide
// message handler. A warning that the engine also logs may therefore be listed twice.
QmlWarningCollector::QmlWarningCollector(QQmlEngine* engine) {
    if (engine != nullptr) {
        m_connection = QObject::connect(
            engine, &QQmlEngine::warnings, [this](const QList<QQmlError>& errors) {
                for (const QQmlError& error : errors) {
                    m_warnings.append(error.toString());
                }
            });
    }
    std::lock_guard lock(g_mutex);
    // Only the first collector installs the handler. A second installation would save
    // `collectingHandler` as its own predecessor, and forwarding would then never end.
    if (g_sinks.empty()) {
        g_previousHandler = qInstallMessageHandler(collectingHandler);
    }
    g_sinks.push_back(&m_warnings);
}

QmlWarningCollector::~QmlWarningCollector() {
    QObject::disconnect(m_connection);
    std::lock_guard lock(g_mutex);
    std::erase(g_sinks, &m_warnings);
    // The last collector to go restores the earlier handler, in whatever order the collectors are
    // destroyed.
    if (g_sinks.empty()) {
        qInstallMessageHandler(g_previousHandler);
        g_previousHandler = nullptr;
    }
}

QStringList QmlWarningCollector::warnings() const {
    std::lock_guard lock(g_mutex);
    return m_warnings;
}

namespace {

std::unique_ptr<QObject> createFrom(QQmlEngine& engine, QQmlComponent& component) {
    // Covers creation and the one round of events below; warnings raised after the return are not
    // collected here.
    QmlWarningCollector collector(&engine);
    if (component.isLoading()) {
        (void)QTest::qWaitFor([&] { return !component.isLoading(); }, 5000);
    }
    // A component still loading after five seconds is not an error yet; it goes on to `create`,
    // which yields nothing and is reported there.
    if (component.isError()) {
        ADD_FAILURE() << component.errorString().toStdString();
        return nullptr;
    }
    std::unique_ptr<QObject> object(component.create());
    if (!object) {
        ADD_FAILURE() << "the component created nothing: " << component.errorString().toStdString();
    }
    QCoreApplication::processEvents();
    const QStringList warnings = collector.warnings();
    if (!warnings.isEmpty()) {
        // The failure is recorded but the object is still returned, so the test runs on and can
        // report more.
        ADD_FAILURE() << "QML warnings:\n" << warnings.join(QLatin1Char('\n')).toStdString();
    }
    return object;
}

}  // namespace

std::unique_ptr<QObject> createQmlObject(QQmlEngine& engine, const QUrl& url) {
    QQmlComponent component(&engine, url);
    return createFrom(engine, component);
}

std::unique_ptr<QObject> createQmlObjectFromSource(QQmlEngine& engine, const QByteArray& source,
                                                   const QUrl& baseUrl) {
    QQmlComponent component(&engine);
    component.setData(source, baseUrl);
    return createFrom(engine, component);
}

// Searches depth first through visual children, which can differ from QObject children, and
// returns the first match or null.
QQuickItem* findItem(QQuickItem* root, const QString& objectName) {
    if (root == nullptr) {
        return nullptr;
    }
    if (root->objectName() == objectName) {
        return root;
    }
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = findItem(child, objectName)) {
            return found;
        }
    }
    return nullptr;
}

QList<QQuickItem*> findItems(QQuickItem* root, const QString& objectName) {
    QList<QQuickItem*> found;
    if (root == nullptr) {
        return found;
    }
    if (root->objectName() == objectName) {
        found.append(root);
    }
    // Goes on below a match as well, so nested items with the same name are all listed, parents
    // first.
    for (QQuickItem* child : root->childItems()) {
        found.append(findItems(child, objectName));
    }
    return found;
}

bool waitForFrame(QQuickWindow& window, int timeoutMs) {
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        // The spy must exist before the update is requested, or a frame swapped at once would be
        // missed.
        QSignalSpy frames(&window, &QQuickWindow::frameSwapped);
        window.update();
        return frames.count() > 0 || frames.wait(timeoutMs);
    }
    // Queued to this thread: on a desktop's render thread the frame is swapped there, and a spy
    // connected directly would be written to after it is gone.
    QObject receiver;
    bool swapped = false;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &receiver, [&swapped] { swapped = true; },
                     Qt::QueuedConnection);
    window.update();
    // Returning destroys `receiver`, which discards any call still queued for it, so the lambda
    // cannot write to `swapped` after it is gone.
    return QTest::qWaitFor([&swapped] { return swapped; }, timeoutMs);
}

QPointF settledCentre(QQuickItem* item) {
    const auto centreOf = [](QQuickItem* at) {
        return at->mapToScene(QPointF(at->width() / 2, at->height() / 2));
    };
    // Taken before polishing because the item may not exist afterwards.
    const QPointF before = centreOf(item);
    QPointer<QQuickItem> guard(item);
    if (QQuickWindow* window = item->window()) {
        QQuickTest::qWaitForPolish(window);
    }
    // A view rebuilt while polishing deletes the item; its replacement takes the same place.
    return guard ? centreOf(guard) : before;
}

void clickCentre(QQuickWindow* window, QQuickItem* target) {
    // This ends only the helper; the calling test records a failure and continues.
    ASSERT_TRUE(target);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, settledCentre(target).toPoint());
}

QRectF drawnSceneRect(QQuickItem* item) {
    QPointer<QQuickItem> guard(item);
    if (QQuickWindow* window = item->window()) {
        QQuickTest::qWaitForPolish(window);
    }
    // A view rebuilt while polishing deletes the item: nothing of it is drawn.
    if (!guard) {
        return {};
    }
    QSizeF size(item->width(), item->height());
    const QVariant paintedWidth = item->property("paintedWidth");
    if (paintedWidth.isValid()) {
        // Text can be painted larger than its item. An item 100 by 20 with painted size 140 by 18
        // gives 140 by 20, the larger of each side.
        size = size.expandedTo(QSizeF(paintedWidth.toReal(), item->property("paintedHeight").toReal()));
    }
    return item->mapRectToScene(QRectF(QPointF(0, 0), size));
}

QImage grabItem(QQuickItem* item) {
    QQuickWindow* window = item ? item->window() : nullptr;
    if (!window) {
        return {};
    }
    const QImage frame = window->grabWindow();
    const qreal ratio = frame.devicePixelRatio();
    const QRectF area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    // Scene coordinates are logical while the grabbed frame is in device pixels. At a ratio of 2,
    // an item at (10, 20) sized 30 by 40 is cut from (20, 40) at 60 by 80; fractions are rounded
    // outwards so that no edge is lost.
    return frame.copy(QRectF(area.topLeft() * ratio, area.size() * ratio).toAlignedRect());
}

namespace {

// Calls `found` with each visible text item on screen and its text, in tree order, until it
// answers true; answers whether it did.
bool walkVisibleTexts(QQuickItem* item, const QRectF& windowArea,
                      const std::function<bool(QQuickItem*, const QString&)>& found) {
    // Hides the whole subtree, since children of an invisible or fully transparent item are not
    // drawn either.
    if (!item->isVisible() || item->opacity() <= 0) {
        return false;
    }
    const QRectF area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    const bool onScreen = area.intersects(windowArea) && area.width() > 0 && area.height() > 0;
    const char* property = nullptr;
    // An item's `readableText` takes precedence over `text`, and it makes an item of any type
    // count as text.
    if (item->metaObject()->indexOfProperty("readableText") >= 0) {
        property = "readableText";
    } else if (item->inherits("QQuickText") || item->inherits("QQuickTextInput") ||
               item->inherits("QQuickTextEdit")) {
        property = "text";
    }
    // Being off screen or without size excludes only this item; its children are still visited, as
    // they may lie outside its bounds.
    if (onScreen && property) {
        const QString text = item->property(property).toString();
        if (!text.isEmpty() && found(item, text)) {
            return true;
        }
    }
    for (QQuickItem* child : item->childItems()) {
        if (walkVisibleTexts(child, windowArea, found)) {
            return true;
        }
    }
    return false;
}

}  // namespace

QStringList visibleTexts(QQuickWindow& window) {
    QStringList texts;
    // The window's overlay, where popups draw, is one of the content item's children.
    walkVisibleTexts(window.contentItem(), QRectF(0, 0, window.width(), window.height()),
                     [&texts](QQuickItem*, const QString& text) {
                         texts << text;
                         // Answering false keeps the walk going, so every visible text is
                         // gathered.
                         return false;
                     });
    return texts;
}

namespace {

QStringList textsUnder(QQuickItem* root, bool withGlyphs) {
    QStringList texts;
    QQuickWindow* window = root ? root->window() : nullptr;
    if (!window) {
        return texts;
    }
    walkVisibleTexts(root, QRectF(0, 0, window->width(), window->height()),
                     [&texts, withGlyphs](QQuickItem* item, const QString& text) {
                         // Without glyphs, items that declare a `glyph` property are left out by
                         // that property alone, whatever their text.
                         if (withGlyphs || item->metaObject()->indexOfProperty("glyph") < 0) {
                             texts << text;
                         }
                         return false;
                     });
    return texts;
}

}  // namespace

QStringList visibleTextsUnder(QQuickItem* root) {
    return textsUnder(root, true);
}

QStringList visibleWordsUnder(QQuickItem* root) {
    return textsUnder(root, false);
}

QQuickItem* visibleTextItem(QQuickWindow& window, const QString& text) {
    QQuickItem* match = nullptr;
    walkVisibleTexts(window.contentItem(), QRectF(0, 0, window.width(), window.height()),
                     [&](QQuickItem* item, const QString& shown) {
                         // Only the full text matches, and the first item in tree order ends the
                         // walk; without a match the result stays null.
                         match = shown == text ? item : nullptr;
                         return match != nullptr;
                     });
    return match;
}

QList<std::pair<QQuickItem*, QString>> visibleTextItems(QQuickWindow& window) {
    QList<std::pair<QQuickItem*, QString>> items;
    walkVisibleTexts(window.contentItem(), QRectF(0, 0, window.width(), window.height()),
                     [&items](QQuickItem* item, const QString& text) {
                         items.append({item, text});
                         return false;
                     });
    return items;
}

// Pastes its arguments into QML unchecked: `page` must be an expression fit for the overlay's
// `page` property, and `windowLines` must be valid inside the window's body. An empty `module`
// leaves out the extra import.
QByteArray overlayWindowSource(const QByteArray& module, const QByteArray& page, QSize size,
                               const QByteArray& windowLines) {
    QByteArray source = "import QtQuick\nimport Corvanta.Shell\n";
    if (!module.isEmpty()) {
        source += "import " + module + "\n";
    }
    return source + "Window {\n    width: " + QByteArray::number(size.width()) +
           "\n    height: " + QByteArray::number(size.height()) +
           "\n    visible: true\n    color: AppDesignTheme.canvas\n" + windowLines +
           "\n    AppRootOverlays {\n        anchors.fill: parent\n        page: " + page +
           "\n    }\n}\n";
}

ShownQmlItem::ShownQmlItem(const QByteArray& source, QSize size,
                           const std::function<void(QQmlEngine&)>& prepare) {
    engine.addImportPath(QStringLiteral("qrc:/"));
    // Runs before creation, so context properties set here are already there when the bindings are
    // first evaluated.
    if (prepare) {
        prepare(engine);
    }
    object = createQmlObjectFromSource(engine, source);
    root = qobject_cast<QQuickItem*>(object.get());
    // If creation failed or the root is no visual item, `root` stays null and the window is not
    // shown; a test has to check it.
    if (!root) {
        return;
    }
    window.resize(size);
    // Sets only the visual parent; `object` still owns the item.
    root->setParentItem(window.contentItem());
    window.show();
    waitForFrame(window);
}

QQuickItem* ShownQmlItem::item(const char* name) const {
    return findItem(window.contentItem(), QString::fromUtf8(name));
}

QPoint ShownQmlItem::centreOf(QQuickItem* target) const {
    return target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
}

void ShownQmlItem::click(QQuickItem* target) {
    QTest::mouseClick(&window, Qt::LeftButton, {}, centreOf(target));
}

bool ShownQmlItem::settle(const std::function<bool()>& done) {
    // Gives up after 50 rounds of at most 200 ms waiting for a frame, about ten seconds. `done` is
    // asked again at the end, so it must bear repeated calls.
    for (int i = 0; i < 50 && !done(); ++i) {
        window.contentItem()->update();
        waitForFrame(window, 200);
        QCoreApplication::processEvents();
    }
    return done();
}

double meanLightness(const QImage& image) {
    if (image.isNull()) {
        return 0;
    }
    // Averages a 64 by 40 grid of 2560 samples, whatever the image's shape. Black gives 0 and
    // white 1; a missing image also gives 0, so it cannot be told from a black one.
    const QImage grid = image.scaled(64, 40);
    double sum = 0;
    for (int y = 0; y < grid.height(); ++y) {
        for (int x = 0; x < grid.width(); ++x) {
            sum += QColor(grid.pixel(x, y)).lightnessF();
        }
    }
    return sum / (grid.width() * grid.height());
}

void saveScreenshot(QQuickWindow& window, const QString& fileName, int settleMs) {
    // Lets animations run on before the frame is taken; the file name is resolved against the
    // working directory.
    QTest::qWait(settleMs);
    ASSERT_TRUE(waitForFrame(window));
    const QImage image = window.grabWindow();
    ASSERT_FALSE(image.isNull());
    ASSERT_TRUE(image.save(QDir::current().filePath(fileName)));
}

::testing::AssertionResult QmlSourceWindow::open(QQmlEngine& engine, const QByteArray& source,
                                                 int width, const QString& shownItem, int height) {
    // Drops an earlier window first, so one instance can open several in turn and a failed open
    // leaves none of the old one behind.
    close();
    m_object = createQmlObjectFromSource(engine, source);
    m_window = qobject_cast<QQuickWindow*>(m_object.get());
    if (!m_window) {
        return ::testing::AssertionFailure() << "no window was made";
    }
    m_window->resize(width, height);
    // Visible alone is not enough: `shown` also asks for a width above 0, which an item gets only
    // once it is laid out.
    if (!QTest::qWaitFor([&] { return shown(shownItem); }, 10000)) {
        return ::testing::AssertionFailure() << shownItem.toStdString() << " never showed";
    }
    if (!waitForFrame(*m_window)) {
        return ::testing::AssertionFailure() << "no frame was drawn";
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult QmlSourceWindow::openEmpty(QQmlEngine& engine, int width, int height) {
    return open(engine, R"(
import QtQuick
Window { visible: true; Item { objectName: "context"; anchors.fill: parent } }
)",
                width, QStringLiteral("context"), height);
}

void QmlSourceWindow::close() {
    // The pointer refers to the object that `m_object` owns, so it is cleared before that object
    // is deleted.
    m_window = nullptr;
    m_object.reset();
}

QQuickItem* QmlSourceWindow::item(const QString& name) const {
    return m_window ? findItem(m_window->contentItem(), name) : nullptr;
}

bool QmlSourceWindow::shown(const QString& name) const {
    QQuickItem* found = item(name);
    return found && found->isVisible() && found->width() > 0;
}

QString QmlSourceWindow::text(const QString& name) const {
    QQuickItem* found = item(name);
    // A missing item, a closed window and an item without a `text` property all read as an empty
    // string.
    return found ? found->property("text").toString() : QString();
}

}  // namespace corvanta::testing
