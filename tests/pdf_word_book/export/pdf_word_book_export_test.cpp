// The PDF export: the backend's document saved where the learner says, every server failure
// rendered locally instead, the local save with the print dialog behind it, and the overlay's
// 800 ms floor on fake timers.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSslCertificate>
#include <QTemporaryDir>

#include "chinese_texts.h"
#include "devserver_fixture.h"
#include "eventually.h"
#include "fake_timers.h"
#include "l10n/uii18n.h"
#include "no_frames.h"
#include "scripted_file_dialogs.h"
#include "services/backend/backend_crypto.h"
#include "services/backend/backend_http_client.h"
#include "services/backup/file_dialogs.h"
#include "services/network/wire_network_client.h"
#include "services/pdf_word_book/pdf_printing_component.h"
#include "services/pdf_word_book/pdf_word_book_export.h"
#include "services/utils/app_exception.h"
#include "task_outcome.h"
#include "widgets/app_processing_controller.h"

namespace corvanta {
namespace {

const QByteArray kLocalPdf = QByteArrayLiteral("%PDF-1.7 local render");
const QString kHtml = QStringLiteral("<!doctype html><html><body><p>苹果</p></body></html>");
const QString kFileName = QStringLiteral("日常英语_第一章_第1节_默写单.pdf");

// Records what it renders and prints; a print answer or failure set by the test.
class RecordingPrinting final : public PdfPrintingComponent {
public:
    QCoro::Task<QByteArray> convertHtml(QString html) override {
        converted.append(html);
        if (failConvert) {
            throw AppException(QStringLiteral("renderer missing"));
        }
        co_return kLocalPdf;
    }
    QCoro::Task<bool> printPdf(QString documentName, QByteArray pdf) override {
        printed.append(documentName);
        printedBytes = pdf;
        if (failPrint) {
            throw AppException(QStringLiteral("no portal"));
        }
        co_return printAnswer;
    }

    QStringList converted;
    QStringList printed;
    QByteArray printedBytes;
    bool failConvert = false;
    bool failPrint = false;
    bool printAnswer = true;
};

// A save picker that cannot be shown.
class BrokenSaveDialogs final : public FileDialogs {
public:
    QCoro::Task<QString> chooseSaveFile(QString, QString, QStringList) override {
        throw AppException(QStringLiteral("no dialog"));
        co_return QString();
    }
    QCoro::Task<QString> chooseOpenFile(QString, QStringList) override { co_return QString(); }
};

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class PdfWordBookExport : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_FALSE(test::awaitOutcome(test::loadChineseTexts()).error);
    }

    void SetUp() override {
        ASSERT_TRUE(server.isRunning()) << server.startError().toStdString();
        ASSERT_TRUE(folder.isValid());
        dialogs->savePath = folder.filePath(QStringLiteral("saved.pdf"));
        setFileDialogs(dialogs);
        setPdfPrintingComponent(printing);
    }
    void TearDown() override {
        setFileDialogs(nullptr);
        setPdfPrintingComponent(nullptr);
    }

    PdfWordBookExportOptions options(bool fakeTime = false) {
        PdfWordBookExportOptions given;
        given.makeClient = [this] {
            auto* network =
                new WireNetworkClient(QSslCertificate::fromPath(server.caFile()), nullptr);
            return new BackendHttpClient(network, BackendCrypto(), server.baseUrl());
        };
        given.processing = &processing;
        if (fakeTime) {
            given.timers = timers.timers();
            given.clock = timers.monotonic();
        }
        return given;
    }

    void givenServer(const char* optionsJson) {
        ASSERT_FALSE(server.configureWordBookPdf(optionsJson).isEmpty());
    }

    QJsonArray serverCalls() {
        return QJsonDocument::fromJson(server.configureWordBookPdf("{}"))
            .object()["calls"]
            .toArray();
    }

    testing::DevServer server;
    QTemporaryDir folder;
    testing::FakeTimers timers;
    AppProcessingController processing{std::make_shared<testing::NoFrames>(), qtTimerFactory()};
    std::shared_ptr<testing::ScriptedFileDialogs> dialogs =
        std::make_shared<testing::ScriptedFileDialogs>();
    std::shared_ptr<RecordingPrinting> printing = std::make_shared<RecordingPrinting>();
};

// GIVEN the stand-in renders WHEN the book is exported THEN the request carries "html" then
// "filename" as JSON asking for a PDF, the learner's file holds the server's PDF and nothing is
// rendered locally.
TEST_F(PdfWordBookExport, savesTheServersPdfWhereTheLearnerChose) {
    const auto outcome = test::awaitOutcome(downloadPdfWordBook(kFileName, kHtml, options()));
    ASSERT_FALSE(outcome.error);
    EXPECT_TRUE(*outcome.value);
    const QByteArray saved = fileBytes(dialogs->savePath);
    // The stand-in's own render of the document, not the local one.
    EXPECT_TRUE(saved.startsWith("%PDF-"));
    EXPECT_NE(saved, kLocalPdf);
    EXPECT_GT(saved.size(), 1000);
    EXPECT_EQ(dialogs->suggestedNames, QStringList{kFileName});
    EXPECT_TRUE(printing->converted.isEmpty());
    const QJsonArray calls = serverCalls();
    ASSERT_EQ(calls.size(), 1);
    const QJsonObject call = calls[0].toObject();
    EXPECT_EQ(call["keys"].toArray(), (QJsonArray{"html", "filename"}));
    EXPECT_EQ(call["filename"].toString(), kFileName);
    EXPECT_EQ(call["html_length"].toInt(), kHtml.toUtf8().size());
    EXPECT_EQ(call["content_type"].toString(), "application/json; charset=utf-8");
    EXPECT_EQ(call["accept"].toString(), "application/pdf");
    EXPECT_EQ(processing.entryCount(), 0);
}

// GIVEN the server's PDF WHEN the learner cancels its save dialog THEN nothing was delivered, so
// the caller can say the download was cancelled, and nothing is rendered locally either.
TEST_F(PdfWordBookExport, aCancelledSaveOfTheServersPdfDeliversNothing) {
    dialogs->savePath = QStringLiteral("  ");
    const auto outcome = test::awaitOutcome(downloadPdfWordBook(kFileName, kHtml, options()));
    ASSERT_FALSE(outcome.error);
    EXPECT_FALSE(*outcome.value);
    EXPECT_TRUE(printing->converted.isEmpty());
}

struct ServerFailure {
    const char* name;
    const char* options;
};

class ServerFailures : public PdfWordBookExport,
                       public ::testing::WithParamInterface<ServerFailure> {};

// GIVEN a server that fails in one way WHEN the book is exported THEN the document is rendered
// locally and saved, and the server's message is never the result.
TEST_P(ServerFailures, renderLocallyAndSave) {
    givenServer(GetParam().options);
    const auto outcome = test::awaitOutcome(downloadPdfWordBook(kFileName, kHtml, options()));
    ASSERT_FALSE(outcome.error);
    EXPECT_TRUE(*outcome.value);
    EXPECT_EQ(printing->converted, QStringList{kHtml});
    EXPECT_EQ(fileBytes(dialogs->savePath), kLocalPdf);
    // The local save offers the PDF file type.
    EXPECT_EQ(dialogs->saveFilters, QList<QStringList>{{QStringLiteral("PDF (*.pdf)")}});
    EXPECT_EQ(serverCalls().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, ServerFailures,
                         ::testing::Values(ServerFailure{"fourBytes", R"({"mode":"short"})"},
                                           ServerFailure{"status500",
                                                         R"({"mode":"error","msg":"炸了"})"}),
                         [](const auto& info) { return std::string(info.param.name); });

// GIVEN no backend at all WHEN the book is exported THEN it still ends in the local save.
TEST_F(PdfWordBookExport, anUnreachableBackendEndsInTheLocalSave) {
    PdfWordBookExportOptions given = options();
    given.makeClient = [] {
        return new BackendHttpClient(new WireNetworkClient(), BackendCrypto(),
                                     QStringLiteral("https://127.0.0.1:9/api"));
    };
    const auto outcome = test::awaitOutcome(downloadPdfWordBook(kFileName, kHtml, given));
    ASSERT_FALSE(outcome.error);
    EXPECT_TRUE(*outcome.value);
    EXPECT_EQ(fileBytes(dialogs->savePath), kLocalPdf);
}

// The local path's table: a cancelled save, a save dialog that cannot open (the print dialog
// then answers), and failures of the renderer and the print dialog.
TEST_F(PdfWordBookExport, theLocalPathSavesPrintsOrFailsWithTheExportText) {
    givenServer(R"({"mode":"error"})");

    dialogs->savePath.clear();
    auto cancelled = test::awaitOutcome(downloadPdfWordBook(kFileName, kHtml, options()));
    ASSERT_FALSE(cancelled.error);
    EXPECT_FALSE(*cancelled.value);
    EXPECT_TRUE(printing->printed.isEmpty());

    setFileDialogs(std::make_shared<BrokenSaveDialogs>());
    printing->printAnswer = false;
    auto printCancelled = test::awaitOutcome(downloadPdfWordBook(kFileName, kHtml, options()));
    ASSERT_FALSE(printCancelled.error);
    EXPECT_FALSE(*printCancelled.value);
    printing->printAnswer = true;
    auto printed = test::awaitOutcome(downloadPdfWordBook(kFileName, kHtml, options()));
    ASSERT_FALSE(printed.error);
    EXPECT_TRUE(*printed.value);
    EXPECT_EQ(printing->printed, (QStringList{kFileName, kFileName}));
    EXPECT_EQ(printing->printedBytes, kLocalPdf);

    printing->failPrint = true;
    auto noPortal = test::awaitOutcome(downloadPdfWordBook(kFileName, kHtml, options()));
    ASSERT_TRUE(noPortal.error);
    try {
        std::rethrow_exception(noPortal.error);
    } catch (const AppException& error) {
        EXPECT_EQ(error.userMessage(), UiI18n::tr("export.failed.value", {"no portal"}));
    }

    printing->failConvert = true;
    auto noRenderer = test::awaitOutcome(downloadPdfWordBook(kFileName, kHtml, options()));
    ASSERT_TRUE(noRenderer.error);
    try {
        std::rethrow_exception(noRenderer.error);
    } catch (const AppException& error) {
        EXPECT_EQ(error.userMessage(), UiI18n::tr("export.failed.value", {"renderer missing"}));
    }
    EXPECT_EQ(processing.entryCount(), 0);
}

// GIVEN a fast server reply on fake time WHEN the export runs THEN the overlay task stays open
// 300 ms after the save and on to 800 ms from the start, and closes then.
TEST_F(PdfWordBookExport, theOverlayStaysForAtLeast800Milliseconds) {
    bool done = false;
    bool delivered = false;
    auto run = [&]() -> QCoro::Task<> {
        delivered = co_await downloadPdfWordBook(kFileName, kHtml, options(true));
        done = true;
    };
    run();
    ASSERT_EVENTUALLY(QFile::exists(dialogs->savePath), 10000);
    EXPECT_EQ(processing.message(), UiI18n::tr("common.saving.pdf"));
    EXPECT_EQ(processing.progressValue().toDouble(), 1.0);
    timers.advance(300);
    QCoreApplication::processEvents();
    EXPECT_FALSE(done);
    EXPECT_EQ(processing.entryCount(), 1);
    timers.advance(499);
    QCoreApplication::processEvents();
    EXPECT_FALSE(done);
    EXPECT_TRUE(processing.isVisible());
    timers.advance(1);
    ASSERT_EVENTUALLY(done, 5000);
    EXPECT_TRUE(delivered);
    EXPECT_EQ(processing.entryCount(), 0);
}

TEST(PdfWordBookReplies, pdfBytesAndErrorMessages) {
    EXPECT_FALSE(isPdfBytes("%PDF"));
    EXPECT_TRUE(isPdfBytes("%PDF-"));
    EXPECT_FALSE(isPdfBytes(" %PDF-1.4"));
    EXPECT_EQ(pdfWordBookErrorMessage(R"({"msg":"  渲染失败 "})", 500), "渲染失败");
    for (const QByteArray& body :
         {QByteArray(R"({"msg":"  "})"), QByteArray("[1]"), QByteArray("not json"),
          QByteArray("{\"msg\":\"\xff\"}"), QByteArray(R"({"msg":3})")}) {
        EXPECT_EQ(pdfWordBookErrorMessage(body, 502), UiI18n::tr("pdf.export.http.failed", {502}))
            << body.toStdString();
    }
}

}  // namespace
}  // namespace corvanta
