#include "posix_host_platform.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QThreadPool>
#include <QTimer>
#include <QWindow>

#include <fcntl.h>
#include <semaphore.h>
#include <unistd.h>

#include "engine.h"
#include "utf8.h"

namespace corvanta::host {

namespace {

// A named semaphore stands in for the named mutex: created, held and never waited on.
class PosixInstanceMutex : public InstanceMutex {
public:
    explicit PosixInstanceMutex(sem_t* semaphore) : m_semaphore(semaphore) {}
    ~PosixInstanceMutex() override { sem_close(m_semaphore); }

private:
    sem_t* m_semaphore;
};

constexpr int kPortalTimeoutMs = 250;
constexpr int kFirstThemeReadDelayMs = 1000;

// The portal's colour scheme: 1 prefers dark, 2 prefers light, 0 has no preference (which reads
// as light, the system default).
std::optional<std::uint32_t> readPortalColourScheme() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return std::nullopt;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"),
        QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("Read"));
    call << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme");
    const QDBusMessage reply = bus.call(call, QDBus::Block, kPortalTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return std::nullopt;
    }
    QVariant value = reply.arguments().constFirst();
    // The portal wraps the value in one or two variants.
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>()) {
        value = value.value<QDBusVariant>().variant();
    }
    bool ok = false;
    const uint scheme = value.toUInt(&ok);
    if (!ok) {
        return std::nullopt;
    }
    return scheme == 1 ? 0u : 1u;
}

}  // namespace

PosixHostPlatform::PosixHostPlatform(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        m_rawArguments.emplace_back(argv[i] != nullptr ? argv[i] : "");
    }
}

PosixHostPlatform::~PosixHostPlatform() {
    // A reading still on its way calls back into this object. Once the application object is
    // gone, so is its pool, which it waited for.
    QThreadPool* pool = QThreadPool::globalInstance();
    if (m_themeReadPending && pool != nullptr) {
        pool->waitForDone();
    }
}

bool PosixHostPlatform::attachToParentConsole() {
    // A POSIX process inherits its parent's standard streams; there is nothing to attach.
    return fcntl(STDOUT_FILENO, F_GETFD) != -1 || fcntl(STDERR_FILENO, F_GETFD) != -1;
}

bool PosixHostPlatform::isDebuggerPresent() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return false;
    }
    while (!status.atEnd()) {
        const QByteArray line = status.readLine();
        if (line.startsWith("TracerPid:")) {
            return line.mid(10).trimmed() != "0";
        }
    }
    return false;
}

bool PosixHostPlatform::allocateConsole() {
    // No console can be opened for a process that has none.
    return false;
}

std::unique_ptr<InstanceMutex> PosixHostPlatform::createInstanceMutex(const std::string& name) {
    const std::string semaphoreName = "/" + name;
    sem_t* semaphore = sem_open(semaphoreName.c_str(), O_CREAT, 0600, 1);
    if (semaphore == SEM_FAILED) {
        return nullptr;
    }
    return std::make_unique<PosixInstanceMutex>(semaphore);
}

std::vector<std::string> PosixHostPlatform::commandLineArguments() {
    std::vector<std::string> arguments;
    arguments.reserve(m_rawArguments.size());
    for (const auto& argument : m_rawArguments) {
        arguments.push_back(isValidUtf8(argument) ? argument : std::string());
    }
    return arguments;
}

std::optional<std::uint32_t> PosixHostPlatform::readAppsUseLightTheme() {
    // The desktop's colour scheme comes from the settings portal over D-Bus: connecting to the
    // bus (its thread, its libraries), a round trip and maybe a service start, none of which the
    // window waits for. This returns the last reading and starts a new one on a pool thread (the
    // application object waits for the pool when it ends); a reading that changes the answer is
    // announced to the windows as a theme change, whose handlers read again. The first reading
    // waits until the start is over: it only names the title bar's shade, which the window
    // manager draws from its own theme here.
    if (!m_themeReadPending) {
        m_themeReadPending = true;
        const int delay = m_themeReadStarted ? 0 : kFirstThemeReadDelayMs;
        m_themeReadStarted = true;
        QTimer::singleShot(delay, &m_themeReceiver, [this] { startThemeRead(); });
    }
    return m_lightTheme;
}

void PosixHostPlatform::startThemeRead() {
    QThreadPool::globalInstance()->start([this] {
        const std::optional<std::uint32_t> reading = readPortalColourScheme();
        QMetaObject::invokeMethod(
            &m_themeReceiver, [this, reading] { finishThemeRead(reading); }, Qt::QueuedConnection);
    });
}

void PosixHostPlatform::finishThemeRead(std::optional<std::uint32_t> reading) {
    m_themeReadPending = false;
    if (reading == m_lightTheme) {
        return;
    }
    m_lightTheme = reading;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        QCoreApplication::postEvent(window, new QEvent(QEvent::ThemeChange));
    }
}

void PosixHostPlatform::setDarkTitleBar(QWindow* window, bool dark) {
    // The window manager draws the title bar from its own theme; the choice is kept on the window
    // for decorations that read it.
    if (window != nullptr) {
        window->setProperty("corvantaDarkTitleBar", dark);
    }
}

int PosixHostPlatform::monitorDpiNear(QPoint point) {
    QScreen* screen = QGuiApplication::screenAt(point);
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    return velo::monitorDpi(screen);
}

}  // namespace corvanta::host
