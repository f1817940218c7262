/*
 * Turns the command line into backend options, starts the backend and runs the event loop until
 * the application quits. Options left out fall back to folders in the source tree, the build tree
 * or the user's home. An invalid port ends the program with 2, a failed start with 1, each with a
 * reason on standard error. Once the backend listens, one line on standard output tells the port.
 */
#include "dev_backend.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

#include <cstdio>

namespace {

// Defaults for a run from the source tree: the demo data beside this file and the test
// certificates that scripts/setup writes into build/certs. The folder comes from the build, as
// ccache's base_dir makes __FILE__ relative to the build folder.
QString sourceDir() {
    return QStringLiteral(CORVANTA_DEVSERVER_SOURCE_DIR);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("corvanta_devserver"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Local stand-in backend for Corvanta."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port on 127.0.0.1 (0 = any free port)."),
                                        QStringLiteral("N"), QStringLiteral("8443"));
    const QCommandLineOption stateOption(QStringLiteral("state-dir"),
                                         QStringLiteral("Folder of the server's state."),
                                         QStringLiteral("DIR"));
    const QCommandLineOption certOption(QStringLiteral("cert"),
                                        QStringLiteral("Server certificate (PEM)."),
                                        QStringLiteral("FILE"));
    const QCommandLineOption keyOption(QStringLiteral("key"), QStringLiteral("Server key (PEM)."),
                                       QStringLiteral("FILE"));
    const QCommandLineOption demoOption(QStringLiteral("demo-dir"),
                                        QStringLiteral("Folder of the demo data."),
                                        QStringLiteral("DIR"));
    const QCommandLineOption generatedBooksOption(
        QStringLiteral("generated-books"),
        QStringLiteral("Folder of the word books scripts/setup builds (build/demo_books)."),
        QStringLiteral("DIR"));
    const QCommandLineOption hooksOption(QStringLiteral("test-hooks"),
                                         QStringLiteral("Enable the loopback test hooks."));
    parser.addOptions({portOption, stateOption, certOption, keyOption, demoOption,
                       generatedBooksOption, hooksOption});
    // Ends the program itself on --help or an unknown option, so the code below sees only a
    // command line that parsed.
    parser.process(app);

    // Resolves the ".." parts as text: a source folder /src/tools/devserver gives
    // /src/build/certs, whether or not that folder exists.
    const QString certDir = QDir::cleanPath(sourceDir() + QStringLiteral("/../../build/certs"));
    corvanta::devserver::DevBackendOptions options;
    bool portOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    // Text such as "abc" or "-1" fails the conversion. The upper bound is needed because the cast
    // below would wrap 65536 to 0, which means any free port.
    if (!portOk || port > 65535) {
        std::fprintf(stderr, "corvanta_devserver: invalid --port\n");
        return 2;
    }
    options.port = static_cast<quint16>(port);
    options.stateDir = parser.isSet(stateOption)
                           ? parser.value(stateOption)
                           : QDir::homePath() + QStringLiteral("/.local/share/corvanta_devserver");
    options.demoDir =
        parser.isSet(demoOption) ? parser.value(demoOption) : sourceDir() + QStringLiteral("/demo");
    // Has no default: without the option the folder is an empty string.
    options.generatedBooksDir = parser.value(generatedBooksOption);
    options.certFile = parser.isSet(certOption) ? parser.value(certOption)
                                                : certDir + QStringLiteral("/server.pem");
    options.keyFile =
        parser.isSet(keyOption) ? parser.value(keyOption) : certDir + QStringLiteral("/server.key");
    options.testHooks = parser.isSet(hooksOption);

    // Declared after the application object, so it is destroyed before it, and it lives for as
    // long as the event loop runs.
    corvanta::devserver::DevBackend backend(options);
    QString error;
    const quint16 bound = backend.start(&error);
    // Here 0 marks a failed start. A request for port 0 reports the port that was really taken.
    if (bound == 0) {
        std::fprintf(stderr, "corvanta_devserver: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("corvanta_devserver listening on %u\n", static_cast<unsigned>(bound));
    // Standard output to a pipe is buffered, so without the flush a program waiting for this line
    // would not see it while the server runs.
    std::fflush(stdout);
    return app.exec();
}
