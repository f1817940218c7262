#pragma once

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

namespace corvanta {

// Turns an HTML document into PDF bytes and hands PDF bytes to the system's print dialog.
class PdfPrintingComponent {
public:
    virtual ~PdfPrintingComponent() = default;

    // Throws when the document cannot be rendered.
    virtual QCoro::Task<QByteArray> convertHtml(QString html) = 0;
    // Whether the document was printed; false when the learner cancelled. Throws when no print
    // dialog can be shown.
    virtual QCoro::Task<bool> printPdf(QString documentName, QByteArray pdf) = 0;
};

// The web engine's renderer and the desktop portal's print dialog unless replaced; null puts
// them back.
void setPdfPrintingComponent(std::shared_ptr<PdfPrintingComponent> component);
std::shared_ptr<PdfPrintingComponent> pdfPrintingComponent();

}  // namespace corvanta
