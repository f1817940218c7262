#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSize>
#include <QQmlEngine>
#include <QQmlError>
#include <QQuickWindow>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

class QQuickItem;

namespace corvanta::testing {

// Collects every QML warning of an engine (if one is given), and every Qt warning printed while
// it is alive.
class QmlWarningCollector {
public:
    explicit QmlWarningCollector(QQmlEngine* engine);
    ~QmlWarningCollector();

    QmlWarningCollector(const QmlWarningCollector&) = delete;
    QmlWarningCollector& operator=(const QmlWarningCollector&) = delete;

    QStringList warnings() const;

private:
    QMetaObject::Connection m_connection;
    QStringList m_warnings;
};

// Creates a component from a URL or from inline source text and fails the running test on an
// error or on any warning while it loads. The object is owned by the caller.
std::unique_ptr<QObject> createQmlObject(QQmlEngine& engine, const QUrl& url);
std::unique_ptr<QObject> createQmlObjectFromSource(QQmlEngine& engine, const QByteArray& source,
                                                   const QUrl& baseUrl = QUrl());

// The first item under root (root included) with the object name, through the visual tree.
QQuickItem* findItem(QQuickItem* root, const QString& objectName);
// Every such item, in the same order.
QList<QQuickItem*> findItems(QQuickItem* root, const QString& objectName);

// A file of the source tree. Not found beside __FILE__: ccache's base_dir makes that path
// relative to the build folder.
inline QString sourceTreePath(const QString& relativePath) {
    return QStringLiteral(CORVANTA_TEST_SOURCE_DIR "/") + relativePath;
}

// Runs the event loop until the window has drawn a frame, at most for the bound.
bool waitForFrame(QQuickWindow& window, int timeoutMs = 5000);

// The item's centre in scene coordinates once its window's pending layout has run. Positioners
// place their children at the next polish: a point taken before it can fall on a sibling that
// still lies where the last frame had it.
QPointF settledCentre(QQuickItem* item);

// A left click at the item's settled centre; fails the running test when there is no item.
void clickCentre(QQuickWindow* window, QQuickItem* target);

// After `settleMs` and a drawn frame, saves the window in the working folder for a look by eye;
// fails the running test when nothing was grabbed or written.
void saveScreenshot(QQuickWindow& window, const QString& fileName, int settleMs);

// Where the item draws, in scene coordinates once its window's pending layout has run: its box,
// grown to the painted size of a text that runs past it. For layout checks: no overlap, inside
// the window. Empty when the item is rebuilt away meanwhile.
QRectF drawnSceneRect(QQuickItem* item);

// What the window shows of the item, as drawn in its last frame (null without a window).
QImage grabItem(QQuickItem* item);

// The texts the window's visible items show, in tree order: the `text` of every text item that
// is visible, not fully transparent and inside the window, and the `readableText` of items that
// draw part of their text invisibly.
QStringList visibleTexts(QQuickWindow& window);
// The same for the items under `root` (root included) that lie inside its window.
QStringList visibleTextsUnder(QQuickItem* root);
// As visibleTextsUnder, without the icon glyphs (whose text is the icon's name): what a page
// says in words.
QStringList visibleWordsUnder(QQuickItem* root);
// The first of those text items that shows exactly `text`, or null: for entries that have no
// name of their own, such as a menu's rows.
QQuickItem* visibleTextItem(QQuickWindow& window, const QString& text);

// The mean HSL lightness (0 to 1) of a picture, sampled on a 64 × 40 grid: how light or dark a
// screen reads as a whole.
double meanLightness(const QImage& image);

// QML for a window over the application's root overlays (toasts, dialogs, menus) whose page is
// `page`, with `module` imported beside the shell unless it is empty. `windowLines` go into the
// window itself: properties a test reads back.
QByteArray overlayWindowSource(const QByteArray& module, const QByteArray& page,
                               QSize size = QSize(1200, 800), const QByteArray& windowLines = {});

// A QML item made from source and shown in a window of its own, at its first frame. `prepare`
// sets the engine up before the item is made (context properties); `root` is null when the
// source did not load, which has failed the running test.
struct ShownQmlItem {
    explicit ShownQmlItem(const QByteArray& source, QSize size = QSize(800, 600),
                          const std::function<void(QQmlEngine&)>& prepare = {});

    QQuickItem* item(const char* name) const;
    // The item's centre in the window, where a tap on it lands.
    QPoint centreOf(QQuickItem* target) const;
    void click(QQuickItem* target);
    // Draws frames and runs queued calls until `done`, 50 frames at the most.
    bool settle(const std::function<bool()>& done);

    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QObject> object;
    QQuickItem* root = nullptr;
};

// A window made from QML source for a view test, with its items found by object name. One is
// opened per layout and closed before the next.
class QmlSourceWindow {
public:
    // Builds the window at the width and waits until `shownItem` shows and a frame is drawn.
    ::testing::AssertionResult open(QQmlEngine& engine, const QByteArray& source, int width,
                                    const QString& shownItem, int height = 800);
    // An empty window whose one item, "context", fills it: where a dialog under test opens.
    ::testing::AssertionResult openEmpty(QQmlEngine& engine, int width, int height);
    QQuickItem* context() const { return item(QStringLiteral("context")); }
    void close();

    QQuickWindow* window() const { return m_window; }
    QQuickItem* item(const QString& name) const;
    bool shown(const QString& name) const;
    QString text(const QString& name) const;

private:
    std::unique_ptr<QObject> m_object;
    QQuickWindow* m_window = nullptr;
};

}  // namespace corvanta::testing
