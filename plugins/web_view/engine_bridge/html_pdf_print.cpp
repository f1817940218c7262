/*
 * Prints a local HTML file to PDF in a chain of asynchronous steps: load the page, print it when
 * the load ends, pass on the bytes, then delete the page and its profile. The function returns
 * before any of this has finished, so the lambdas share the callback and the load flag through
 * shared pointers.
 */
#include "html_pdf_print.h"

#include <QtWebEngineCore/qwebenginepage.h>
#include <QtWebEngineCore/qwebengineprofile.h>
#include <QtWebEngineCore/qwebenginesettings.h>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QUrl>

#include <memory>
#include <utility>

namespace corvanta {

void printHtmlFileToPdf(const QString& path,
                        std::function<void(QByteArray pdf, QString error)> done) {
    // Off the record: nothing of the document stays in a profile folder.
    auto* profile = new QWebEngineProfile();
    auto* page = new QWebEnginePage(profile);
    // The settings are made before the load starts, so they hold for the whole document.
    page->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    page->settings()->setAttribute(QWebEngineSettings::PrintElementBackgrounds, true);
    auto callback = std::make_shared<std::function<void(QByteArray, QString)>>(std::move(done));
    // The page goes before its profile, which the engine wants to outlive every page of it.
    const auto release = [page, profile] {
        // Deletion is deferred because this runs inside the page's own signal or print callback.
        page->deleteLater();
        profile->deleteLater();
    };
    auto loaded = std::make_shared<bool>(false);
    QObject::connect(
        page, &QWebEnginePage::loadFinished, page, [page, callback, release, loaded](bool ok) {
            // Only the first loadFinished counts; a later one would print again and release the
            // page twice.
            if (std::exchange(*loaded, true)) {
                return;
            }
            if (!ok) {
                // Taking the callback out leaves it empty, so it cannot be called a second time.
                const auto answer = std::exchange(*callback, nullptr);
                answer({}, QStringLiteral("the document did not load"));
                release();
                return;
            }
            const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0));
            // Printing is asynchronous too, so the page must stay alive until this callback has
            // run release.
            page->printToPdf(
                [callback, release](const QByteArray& pdf) {
                    const auto answer = std::exchange(*callback, nullptr);
                    if (answer) {
                        answer(pdf, pdf.isEmpty() ? QStringLiteral("the document did not print")
                                                  : QString());
                    }
                    release();
                },
                layout);
        });
    // Started last, once the handler is connected.
    page->load(QUrl::fromLocalFile(path));
}

}  // namespace corvanta
