#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QObject>
#include <QWindow>

#include <gtest/gtest.h>

#include "eventually.h"
#include "missing_dependency.h"
#include "platform/posix_host_platform.h"

namespace {

using corvanta::host::PosixHostPlatform;

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");

// The settings portal's one method the host reads, answering with a fixed colour scheme wrapped
// in two variants as the portal does.
class FakeSettingsPortal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    uint scheme = 0;
    // Reads from this process only: programs started by other tests share the bus.
    int reads = 0;

public slots:
    QDBusVariant Read(const QString& nameSpace, const QString& key) {
        if (message().service() == connection().baseService()) {
            ++reads;
        }
        EXPECT_EQ(nameSpace, QStringLiteral("org.freedesktop.appearance"));
        EXPECT_EQ(key, QStringLiteral("color-scheme"));
        return QDBusVariant(QVariant::fromValue(QDBusVariant(scheme)));
    }
};

class ThemeChangeCounter : public QObject {
public:
    int changes = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::ThemeChange) {
            ++changes;
        }
        return false;
    }
};

// The window is shown without waiting for the bus: the first reading is empty, and the portal's
// answer arrives as a theme change, after which the reading gives it. One test for every scheme:
// the portal's name is one per bus, and the test processes share the bus.
TEST(PosixThemeReading, ArrivesAsAThemeChangeWithoutHoldingTheCaller) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        CORVANTA_MISSING_DEPENDENCY("no D-Bus session bus (scripts/test runs the tests in one)");
    }
    FakeSettingsPortal portal;
    ASSERT_TRUE(bus.registerObject(kPortalPath, &portal, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(bus.registerService(kPortalService)) << "the portal's name is taken on this bus";

    struct Case {
        uint scheme;
        std::uint32_t appsUseLightTheme;
    };
    for (const Case& scheme : {Case{1, 0}, Case{2, 1}, Case{0, 1}}) {
        SCOPED_TRACE(scheme.scheme);
        portal.scheme = scheme.scheme;
        portal.reads = 0;
        const char* argv[] = {"corvanta_app"};
        PosixHostPlatform platform(1, argv);
        QWindow window;
        window.create();
        ThemeChangeCounter counter;
        window.installEventFilter(&counter);

        EXPECT_EQ(platform.readAppsUseLightTheme(), std::nullopt);
        ASSERT_EVENTUALLY(counter.changes == 1, 5000);
        EXPECT_EQ(platform.readAppsUseLightTheme(), scheme.appsUseLightTheme);
        // That read asks again; the same answer announces nothing.
        ASSERT_EVENTUALLY(portal.reads == 2, 5000);
        EXPECT_EQ(counter.changes, 1);
    }
    bus.unregisterService(kPortalService);
    bus.unregisterObject(kPortalPath);
}

}  // namespace

#include "posix_theme_reading_test.moc"
