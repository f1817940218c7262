// The stand-in backend's PDF renderer: prints one posted word book as the real service would,
// through the web engine the application's local print uses, so that a downloaded book and a
// locally saved one come out alike. The stand-in starts it for each export:
//   corvanta_devserver_pdf_renderer <document.html> <out.pdf>
// It exits 0 once the PDF is written, else 1 with the reason on standard error.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QSaveFile>
#include <QTextStream>
#include <QTimer>

#include <chrono>

#include "html_pdf_print.h"

namespace {

constexpr auto kRenderLimit = std::chrono::seconds(90);

int fail(const QString& reason) {
    QTextStream(stderr) << "pdf renderer: " << reason << '\n';
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    // The web engine looks for the global share context the application object makes.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        return fail(QStringLiteral("usage: corvanta_devserver_pdf_renderer <in.html> <out.pdf>"));
    }
    const QString output = arguments.at(2);
    int code = 1;
    corvanta::printHtmlFileToPdf(arguments.at(1), [&code, output](QByteArray pdf, QString error) {
        if (pdf.isEmpty()) {
            fail(error);
        } else {
            QSaveFile file(output);
            if (file.open(QIODevice::WriteOnly) && file.write(pdf) == pdf.size() && file.commit()) {
                code = 0;
            } else {
                fail(file.errorString());
            }
        }
        QCoreApplication::exit(code);
    });
    QTimer::singleShot(kRenderLimit, &app, [] {
        fail(QStringLiteral("the render did not end"));
        QCoreApplication::exit(1);
    });
    app.exec();
    return code;
}
