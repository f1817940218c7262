/*
 * Renders an HTML document to PDF through the web engine bridge and sends PDF bytes to the desktop
 * portal's print dialog over D-Bus. Both jobs are coroutines that start an asynchronous call and
 * then wait for PortalResponse::answered, emitted by the bridge callback or by the portal's
 * Response signal. One shared slot holds the component in use, and the getter fills it with the
 * web engine version when it is empty. The .moc include at the end is needed because
 * PortalResponse declares Q_OBJECT in a .cpp.
 */
#include "services/pdf_word_book/pdf_printing_component.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QUuid>

#include <qcoro/qcorosignal.h>

#include "services/utils/app_exception.h"
#include "web_engine_bridge.h"

namespace corvanta {

namespace {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kPrintInterface = QStringLiteral("org.freedesktop.portal.Print");
const QString kRequestInterface = QStringLiteral("org.freedesktop.portal.Request");
// printPdf treats a code other than these two as a failure.
constexpr uint kPortalSuccess = 0;
constexpr uint kPortalCancelled = 1;

// Hears the one Response of a portal request.
class PortalResponse : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

public Q_SLOTS:
    void onResponse(uint response, const QVariantMap&) { Q_EMIT answered(response); }

Q_SIGNALS:
    void answered(uint response);
};

// The web engine renders the document from a file of a private folder, so that the page is a
// local document with scripts off rather than a text fed to the engine.
class WebEnginePdfPrinting final : public PdfPrintingComponent {
public:
    QCoro::Task<QByteArray> convertHtml(QString html) override {
        const WebEngineBridge* bridge = webEngineBridge();
        if (bridge == nullptr || bridge->printHtmlFileToPdf == nullptr) {
            throw AppException(QStringLiteral("no HTML renderer"));
        }
        // The folder deletes itself with the coroutine's frame, so it has to outlive the wait for
        // the renderer, which gets the file by name.
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("word_book.html")));
        if (!folder.isValid() || !file.open(QIODevice::WriteOnly) ||
            file.write(html.toUtf8()) < 0 || !file.flush()) {
            throw AppException(file.errorString());
        }
        file.close();
        // Shared with the callback, which may run after this coroutine's frame is gone: the result
        // then still has a home, and the QPointer is null, so no signal goes to a dead object.
        auto result = std::make_shared<std::pair<QByteArray, QString>>();
        PortalResponse done;
        bridge->printHtmlFileToPdf(
            file.fileName(), [result, guard = QPointer(&done)](QByteArray pdf, QString error) {
                *result = {std::move(pdf), std::move(error)};
                // The result is stored before the signal, because the signal wakes the coroutine
                // that reads it.
                if (guard) {
                    Q_EMIT guard->answered(0);
                }
            });
        co_await qCoro(&done, &PortalResponse::answered);
        if (result->first.isEmpty()) {
            throw AppException(result->second);
        }
        co_return result->first;
    }

    // The desktop portal's print dialog; the document goes to it as a file descriptor.
    QCoro::Task<bool> printPdf(QString documentName, QByteArray pdf) override {
        QDBusConnection bus = QDBusConnection::sessionBus();
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("word_book.pdf")));
        // After the write the descriptor stands at the end of the file, and the receiver shares
        // that offset; without seek(0) it would start reading there.
        if (!bus.isConnected() || !folder.isValid() || !file.open(QIODevice::ReadWrite) ||
            file.write(pdf) != pdf.size() || !file.flush() || !file.seek(0)) {
            throw AppException(QStringLiteral("no print dialog"));
        }
        const QString token =
            QStringLiteral("corvanta_") + QUuid::createUuid().toString(QUuid::Id128);
        PortalResponse response;
        // The request's path is known before the call, so its answer cannot be missed.
        const QString sender = bus.baseService().mid(1).replace(QLatin1Char('.'), QLatin1Char('_'));
        // A bus name of ":1.42" gives the sender "1_42", so the path ends in "/1_42/" and the
        // token. The options below carry the same token, from which the portal builds the same
        // path.
        const QString requestPath =
            QStringLiteral("/org/freedesktop/portal/desktop/request/") + sender + '/' + token;
        bus.connect(kPortalService, requestPath, kRequestInterface, QStringLiteral("Response"),
                    &response, SLOT(onResponse(uint, QVariantMap)));
        QDBusMessage call = QDBusMessage::createMethodCall(
            kPortalService, kPortalPath, kPrintInterface, QStringLiteral("Print"));
        call << QString() << documentName
             << QVariant::fromValue(QDBusUnixFileDescriptor(file.handle()))
             << QVariantMap{{QStringLiteral("handle_token"), token}};
        QDBusPendingCallWatcher watcher(bus.asyncCall(call));
        co_await qCoro(&watcher, &QDBusPendingCallWatcher::finished);
        const QDBusPendingReply<QDBusObjectPath> reply = watcher;
        // This reply hands back the request's path; the learner's choice comes later, in the
        // Response signal.
        if (reply.isError()) {
            throw AppException(reply.error().message());
        }
        // A portal that picks its own path is listened to there as well.
        if (reply.value().path() != requestPath) {
            bus.connect(kPortalService, reply.value().path(), kRequestInterface,
                        QStringLiteral("Response"), &response, SLOT(onResponse(uint, QVariantMap)));
        }
        const uint answer = co_await qCoro(&response, &PortalResponse::answered);
        if (answer != kPortalSuccess && answer != kPortalCancelled) {
            throw AppException(QStringLiteral("the print dialog failed"));
        }
        co_return answer == kPortalSuccess;
    }
};

std::shared_ptr<PdfPrintingComponent>& installed() {
    static std::shared_ptr<PdfPrintingComponent> component;
    return component;
}

}  // namespace

void setPdfPrintingComponent(std::shared_ptr<PdfPrintingComponent> component) {
    installed() = std::move(component);
}

std::shared_ptr<PdfPrintingComponent> pdfPrintingComponent() {
    // A null slot, at first use or after a reset, is filled here.
    if (!installed()) {
        installed() = std::make_shared<WebEnginePdfPrinting>();
    }
    return installed();
}

}  // namespace corvanta

#include "pdf_printing_component.moc"
