// A PDF read back with QtPdf, for tests that check what a saved or rendered document holds.
// Only targets that link Qt6::Pdf include it.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QRegularExpression>
#include <QSizeF>
#include <QStringList>

#include <cmath>

namespace corvanta::testing {

// A4 in points.
inline constexpr double kA4PointWidth = 595.28;
inline constexpr double kA4PointHeight = 841.89;

struct PdfReadBack {
    bool loaded = false;
    QList<QSizeF> pageSizes;
    // Each page's text, compared without white space: extracted text may break lines anywhere,
    // and the CJK faces map some ideographs back to their compatibility forms (日 as the Kangxi
    // radical), which NFKC folds again.
    QStringList pageTexts;

    qsizetype pageCount() const { return pageTexts.size(); }
    bool pageHolds(qsizetype page, const QString& text) const {
        return pageTexts.value(page).contains(compact(text));
    }
    bool allA4() const {
        for (const QSizeF& size : pageSizes) {
            if (std::abs(size.width() - kA4PointWidth) > 1.0 ||
                std::abs(size.height() - kA4PointHeight) > 1.0) {
                return false;
            }
        }
        return true;
    }

    static QString compact(QString text) {
        text = text.normalized(QString::NormalizationForm_KC);
        text.remove(QRegularExpression(QStringLiteral("\\s")));
        return text;
    }
};

inline PdfReadBack readPdf(QByteArray bytes) {
    PdfReadBack read;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    if (document.status() != QPdfDocument::Status::Ready) {
        return read;
    }
    read.loaded = true;
    for (int page = 0; page < document.pageCount(); ++page) {
        read.pageSizes.append(document.pagePointSize(page));
        read.pageTexts.append(PdfReadBack::compact(document.getAllText(page).text()));
    }
    return read;
}

// One page drawn at `dotsPerMm` on white, for comparing what two documents look like.
inline QImage renderPdfPage(QByteArray bytes, int page, double dotsPerMm) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    if (document.status() != QPdfDocument::Status::Ready || page >= document.pageCount()) {
        return {};
    }
    const QSizeF points = document.pagePointSize(page);
    const QSize size(qRound(points.width() / 72.0 * 25.4 * dotsPerMm),
                     qRound(points.height() / 72.0 * 25.4 * dotsPerMm));
    QImage image = document.render(page, size);
    QImage white(image.size(), QImage::Format_RGB32);
    white.fill(Qt::white);
    QPainter painter(&white);
    painter.drawImage(0, 0, image);
    return white;
}

inline PdfReadBack readPdfFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? readPdf(file.readAll()) : PdfReadBack{};
}

}  // namespace corvanta::testing
