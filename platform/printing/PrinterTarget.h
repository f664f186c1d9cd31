#pragma once
// The printer as a drawing target of the engine: QPrinter on the current printer
// (printing::currentPrinter(), read when a job opens), driven in twips on an A4 page
// whose origin is the paper's top left corner.
//
// A job opens at the first output and is sent at EndDoc: QPrinter draws it into a PDF
// file, which goes to the printer's CUPS queue as one job titled lastJobTitle(), so
// that the queue's files can be found. A page break is sent with the next output, so a
// job that ends right after a page break has no empty last page. Failures (the printer is
// unknown, the job cannot be opened, a page cannot be sent) set Failed()/ErrorText();
// the rest of the job is ignored and nothing is sent.
#include <memory>
#include <string>

#include <QFont>
#include <QPainter>

#include "engine/Targets.h"
#include "platform/forms/surface/QtTargetState.h"

class QPrinter;
class QTemporaryFile;

namespace printing {

class PrinterTarget : public forms::QtTargetState<engine::PrinterDevice> {
 public:
  PrinterTarget();
  ~PrinterTarget() override;

  // Title of the next jobs. Empty (the default): every job gets "quintrel-<pid>-<n>".
  void setJobTitle(const std::string& title) { jobTitle_ = title; }
  // The title that the open job has, or that the last job had.
  const std::string& lastJobTitle() const { return lastTitle_; }
  // Write jobs into this PDF file instead of the current printer ("" = printer).
  void setOutputFileName(const std::string& path) { outputFile_ = path; }
  // Device resolution in dots per inch: one printer pixel is 1/dpi inch (default 600).
  void setResolution(int dpi) { dpi_ = dpi; }
  int resolution() const { return dpi_; }
  // Jobs sent successfully since the target was made.
  int jobsSent() const { return jobsSent_; }
  bool jobOpen() const { return painter_ != nullptr; }

  // engine::PrinterDevice
  int ScaleMode() const override { return scaleMode_; }
  void SetScaleMode(int mode) override { scaleMode_ = mode; }
  void NewPage() override;
  void EndDoc() override;
  void KillDoc() override;
  bool Failed() const override { return failed_; }
  std::string ErrorText() const override { return error_; }
  void Clear() override;

  // engine::DrawTarget (state: forms::QtTargetState)
  void Print(const std::string& text) override;
  void Line(double x1, double y1, double x2, double y2) override;
  void Circle(double x, double y, double radius) override;
  void PaintPicture(const engine::Picture& picture, double x, double y, double width, double height, double srcX,
                    double srcY, double srcWidth, double srcHeight) override;

 private:
  bool ensureJob();
  void fail(const std::string& what);
  double unit() const;  // device pixels per unit of the scale mode
  QPointF dev(double x, double y) const;

  std::string jobTitle_, lastTitle_, outputFile_, printerName_;
  int dpi_ = 600;
  int scaleMode_ = engine::kScaleTwips;
  int jobsSent_ = 0;
  bool failed_ = false;
  std::string error_;
  std::unique_ptr<QPrinter> printer_;
  std::unique_ptr<QPainter> painter_;
  std::unique_ptr<QTemporaryFile> spool_;  // the job's PDF until CUPS has it
  bool pendingPage_ = false;
};

}  // namespace printing
