// The printer target: each job is drawn by QPrinter into a PDF file, in twips, and sent
// to the current printer through CUPS when the job ends. Sending it ourselves (rather
// than through Qt's CUPS back-end) tells us whether the printer took the job.
#include "platform/printing/PrinterTarget.h"

#include <unistd.h>

#include <atomic>

#include <QDir>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryFile>
#include <cups/cups.h>

#include "platform/forms/surface/QtText.h"
#include "platform/printing/Printers.h"

namespace printing {
namespace {

// Pre-incremented, so process 4321 titles its untitled jobs "quintrel-4321-1", then
// "quintrel-4321-2", and so on.
std::atomic<int> g_jobCounter{0};

std::string defaultTitle() { return "quintrel-" + std::to_string(getpid()) + "-" + std::to_string(++g_jobCounter); }

}  // namespace

PrinterTarget::PrinterTarget() = default;

// An open job is discarded, never sent.
PrinterTarget::~PrinterTarget() { KillDoc(); }

// Only the failure state is reset, so the next output may open a new job; an open job is left
// untouched.
void PrinterTarget::Clear() {
  failed_ = false;
  error_.clear();
}

// Only the first failure is recorded; later ones keep its text. The painter is reset before the
// printer, so it never outlives the device it draws on. Resetting the spool deletes the temporary
// PDF.
void PrinterTarget::fail(const std::string& what) {
  if (!failed_) {
    failed_ = true;
    const std::string who = outputFile_.empty() ? printerName_ : outputFile_;
    error_ = who.empty() ? what : "Stampante \"" + who + "\": " + what;
  }
  painter_.reset();  // ends the painter; nothing of this job is sent
  printer_.reset();
  spool_.reset();
}

// Opens the job at the first output.
bool PrinterTarget::ensureJob() {
  // Once failed, every output is ignored until Clear.
  if (failed_) return false;
  if (painter_) {
    // A page break requested by NewPage is emitted here, just before the drawing that needs the
    // new page.
    if (pendingPage_) {
      pendingPage_ = false;
      if (!printer_->newPage()) {
        fail("impossibile iniziare una nuova pagina");
        return false;
      }
    }
    return true;
  }
  // The title is fixed when the job opens and stays readable after it ends.
  lastTitle_ = jobTitle_.empty() ? defaultTitle() : jobTitle_;
  std::string file = outputFile_;
  if (outputFile_.empty()) {
    // The printer is read at every job open, so a setCurrentPrinter call between jobs applies to
    // the next one.
    printerName_ = currentPrinter();
    if (printerName_.empty()) {
      fail(noPrinterReason());
      return false;
    }
    // in the system's folder for temporary files (TMPDIR)
    spool_ = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/quintrel-job-XXXXXX.pdf"));
    if (!spool_->open()) {
      fail("impossibile preparare il lavoro di stampa");
      return false;
    }
    file = spool_->fileName().toStdString();
    // Only the name is needed: the file is closed so that QPrinter can write to the path, while
    // QTemporaryFile still removes it when reset.
    spool_->close();
  }
  printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer_->setOutputFormat(QPrinter::PdfFormat);
  printer_->setOutputFileName(QString::fromStdString(file));
  printer_->setResolution(dpi_);
  printer_->setDocName(QString::fromStdString(lastTitle_));
  printer_->setCreator(QStringLiteral("Quintrel"));
  printer_->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
  printer_->setFullPage(true);  // page units start at the paper's top left corner
  painter_ = std::make_unique<QPainter>();
  if (!painter_->begin(printer_.get())) {
    fail("impossibile aprire il lavoro di stampa");
    return false;
  }
  painter_->setRenderHint(QPainter::Antialiasing, true);
  painter_->setRenderHint(QPainter::TextAntialiasing, true);
  painter_->setRenderHint(QPainter::SmoothPixmapTransform, true);
  return true;
}

// At the default 600 dpi one twip is 600/1440 ≈ 0.4167 device pixels, so 1440 twips (one inch)
// come to 600 pixels.
double PrinterTarget::unit() const {
  return scaleMode_ == engine::kScalePixels ? 1.0 : dpi_ / 1440.0;  // twips otherwise
}

QPointF PrinterTarget::dev(double x, double y) const { return {x * unit(), y * unit()}; }

void PrinterTarget::NewPage() {
  if (!ensureJob()) return;
  // Two NewPage calls in a row set the flag only once, giving a single page break.
  pendingPage_ = true;  // sent with the next output, so a job never ends on an empty page
}

// With no job open this does nothing. When QPrinter fails, fail() deletes the spool and nothing is
// sent.
void PrinterTarget::EndDoc() {
  if (!painter_) return;
  pendingPage_ = false;
  const bool ended = painter_->end();
  painter_.reset();
  const bool ok = ended && printer_->printerState() != QPrinter::Error;
  printer_.reset();
  if (!ok) {
    fail("impossibile completare il lavoro di stampa");
    return;
  }
  // With an output file, the PDF stays where it was written and still counts as a sent job.
  if (outputFile_.empty()) {
    const int job = cupsPrintFile(printerName_.c_str(), spool_->fileName().toLocal8Bit().constData(),
                                  lastTitle_.c_str(), 0, nullptr);
    spool_.reset();
    // cupsPrintFile returns job id 0 when CUPS refuses the file.
    if (job == 0) {
      fail(std::string("il lavoro non è stato accettato (") + cupsLastErrorString() + ")");
      return;
    }
  }
  ++jobsSent_;
}

void PrinterTarget::KillDoc() {
  pendingPage_ = false;
  if (painter_) painter_->end();
  painter_.reset();
  printer_.reset();
  spool_.reset();
}

void PrinterTarget::Print(const std::string& text) {
  // ensureJob runs first, so even empty text opens the job.
  if (!ensureJob() || text.empty()) return;
  painter_->setFont(font_);
  painter_->setPen(QPen(Qt::black));
  const QFontMetricsF metrics(font_, printer_.get());
  const QPointF at = dev(currentX_, currentY_);
  // drawText places the baseline at its point; adding the ascent, measured on the printer device,
  // puts the top of the text at the current position.
  painter_->drawText(QPointF(at.x(), at.y() + metrics.ascent()), QString::fromUtf8(text));
}

void PrinterTarget::Line(double x1, double y1, double x2, double y2) {
  // A transparent style still opens the job but draws nothing.
  if (!ensureJob() || drawStyle_ == engine::kTransparent) return;
  // The scale factor is 600/96 = 6.25 at the default resolution.
  painter_->setPen(forms::makePen(drawWidth_, drawStyle_, dpi_ / 96.0));
  painter_->drawLine(dev(x1, y1), dev(x2, y2));
}

void PrinterTarget::Circle(double x, double y, double radius) {
  if (!ensureJob() || drawStyle_ == engine::kTransparent) return;
  painter_->setPen(forms::makePen(drawWidth_, drawStyle_, dpi_ / 96.0));
  painter_->setBrush(Qt::NoBrush);
  // A negative radius draws the same circle as its absolute value.
  const double r = std::abs(radius) * unit();
  painter_->drawEllipse(dev(x, y), r, r);
}

void PrinterTarget::PaintPicture(const engine::Picture& picture, double x, double y, double width, double height,
                                 double srcX, double srcY, double srcWidth, double srcHeight) {
  if (!ensureJob()) return;
  // Only the destination corners are converted to device pixels; the source rectangle is passed on
  // unchanged.
  forms::paintPictureInto(*painter_, picture, dev(x, y), dev(x + width, y + height), srcX, srcY, srcWidth, srcHeight);
}

}  // namespace printing
