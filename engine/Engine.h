#pragma once
// The print document engine: one object that holds the run state and the page state,
// loads a page of a print-command file, and draws it on the preview's page surface or
// prints a page range on the printer.
//
// Sources, one per module: ModLoadFile.cpp (LoadFile), ModStampaDoc.cpp (StampaDoc,
// DisegnaGriglia, DisegnaOggetti), Modratio.cpp (CalcRatio), ModDraw.cpp (record
// drawers), ModObject.cpp (drawing target layer), Engine.cpp (state, helpers).
//
// The windows read the state members by name and change them through the few window
// operations below (GoToPage, SetPrintScale, SetPrintRange, PrintRange), besides LoadFile,
// StampaDoc and CalcRatio. Everything runs on the user-interface thread, one call at a time.
// The text helpers of the format are in Text.h, its columns in RecordLayout.h.
//
// Variants: the fixed-file program derives from Engine and overrides the hooks marked
// "variant" (input file, zoom divisor, style on Label1, picture size, missing picture).
//
// Printer failures: StampaDoc returns false when the printer could not open the job or
// send a page; PrintError() then names the printer and the cause. The job is dropped,
// PagCorrente and Righe are back to the page shown before, and nothing else changes.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Picture.h"
#include "engine/PreviewWindow.h"
#include "engine/RecordLayout.h"
#include "engine/Targets.h"

namespace engine {

class PageIndex;

// What the loader did since the engine was made (for benchmarks and tests).
struct LoaderStats {
  long loads = 0;        // LoadFile calls
  long parses = 0;       // times the whole file was read and indexed
  double seconds = 0.0;  // time spent inside LoadFile
};

class Engine {
 public:
  static constexpr int kSlots = 1000;     // Righe(0 .. 999)
  static constexpr int kLastDrawn = 998;  // DisegnaOggetti visits slots 1 .. 998
  static constexpr double kPageWidth = 11900;
  static constexpr double kPageHeight = 16837;

  Engine(PreviewWindow& window, PrinterDevice& printer);
  virtual ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // ---- Page state (ModLoadFile) ----
  std::array<std::string, kSlots> Righe;  // 8-bit lines as read; slot 0 never used
  std::int16_t NumPagine = 0;
  std::int16_t PagCorrente = 0;
  std::int16_t PagLetta = 0;

  // ---- Run state ----
  bool ModoStampa = false;  // false (or never set): preview; true: printer
  std::int16_t PagDa = 0;
  std::int16_t PagA = 0;
  double ScalaStampa = 1.0;  // printer scale
  double Ratio = 1.0;        // screen ratio: screen twips per page unit
  double DimFont = 0.0;      // font size of the text record being drawn (ModDraw)

  // ---- Entry points ----
  // Loads page PagCorrente of the print-command file into Righe and counts NumPagine.
  // Handles every failure itself. Reuses its parse of the file while the file is
  // unchanged on disk (same size, modification time, inode and device).
  void LoadFile();
  // Draws the loaded page on Picture1 (flag false) or prints PagDa..PagA as one job
  // (flag true). Every caller passes ModoStampa. False only when the printer failed;
  // see PrintError().
  bool StampaDoc(bool& flag);
  void DisegnaGriglia();
  void DisegnaOggetti();
  // Ratio from Combo1's text; enables Scroll above 75. A text that is no number
  // changes nothing.
  void CalcRatio();

  // ---- Window operations: what the windows change of the run state ----
  // Page `page` becomes PagCorrente and is loaded (past the last page, LoadFile makes it 1).
  void GoToPage(std::int16_t page);
  // The current page read anew from the file (the preview's refresh). When the file now has
  // fewer pages than PagCorrente, LoadFile makes page 1 current and leaves the buffer empty;
  // page 1 is then loaded too, so that the refresh shows it.
  void RefreshPage();
  // The printer scale, a factor (1 is the page's own size).
  void SetPrintScale(double scale) { ScalaStampa = scale; }
  // The page range of the next print runs, kept as given; RangeFits says whether it can print.
  void SetPrintRange(std::int16_t from, std::int16_t to);
  bool RangeFits() const { return PagDa >= 1 && PagDa <= PagA && PagA <= NumPagine; }
  // One copy of pages PagDa .. PagA on the current printer, as one job (ModoStampa is true
  // for the run only). False when the printer failed; see PrintError().
  bool PrintRange();

  // The last printer failure of StampaDoc ("" after a print run that succeeded).
  const std::string& PrintError() const { return printError_; }
  const LoaderStats& loaderStats() const { return loaderStats_; }

  // ---- Record drawers (ModDraw); i is the slot, 1 .. 998 ----
  void DrawText(int i);
  void DrawBoxPi(int i);
  void DrawLine(int i);
  void DrawCircle(int i);
  void DrawBox(int i);
  void DrawPicture(int i);
  void TrimTesto();  // trailing blanks off Label1's caption
  void TrimFont();   // trailing blanks off Label2's caption

  // ---- Drawing target layer (ModObject) ----
  // Field arguments are text as cut from a record; an operation whose field is blank
  // or not a number draws nothing and returns false. Pen styles must be 0 .. 6.
  void ObjInit(PageSurface& target, bool flag);
  void ObjCurrentX(double x);
  void ObjCurrentY(double y);
  void ObjFontName(const std::string& name);
  void ObjFontSize(double points);
  void ObjBoldOn();
  void ObjBoldOff();
  void ObjItalicOn();
  void ObjItalicOff();
  void ObjUnderlineOn();
  void ObjUnderlineOff();
  void ObjPrint(const std::string& text);
  void ObjPrint(double number);  // " 1000 ": a blank for the sign, the digits, a blank
  bool ObjLine(std::string_view x1, std::string_view y1, std::string_view x2, std::string_view y2,
               std::string_view style, std::string_view width);
  void ObjLine(double x1, double y1, double x2, double y2, int style, int width);
  bool ObjBox(std::string_view x1, std::string_view y1, std::string_view x2, std::string_view y2,
              std::string_view width);
  void ObjBox(double x1, double y1, double x2, double y2, int width);
  bool ObjCircle(std::string_view x, std::string_view y, std::string_view radius);
  void ObjCircle(double x, double y, double radius);
  bool ObjPicture(std::string_view x1, std::string_view y1, std::string_view x2, std::string_view y2,
                  const Picture& picture);
  void ObjEnd();
  // Printer side: coordinates times ScalaStampa, at least 0; width times ScalaStampa,
  // at least 1000.
  void ObjScalaStampa(double& x1, double& y1, double& x2, double& y2, double& width) const;

  PageSurface* Oggetto() const { return oggetto_; }

 protected:
  // variant: the print-command file that LoadFile reads (Windows or Linux name).
  virtual std::string PrintCommandFile() const;
  // variant: CalcRatio's divisor (Ratio = zoom / divisor).
  virtual double ZoomDivisor() const { return 120.0; }
  // variant: the style setters also set bold, italic or underline on Label1.
  virtual bool StyleOnLabel1() const { return true; }
  // variant: paints the picture of a PICTURE record on the target. x1, y1, x2, y2 are the
  // record's values, already scaled by ObjScalaStampa on the printer; the picture carries
  // its own size in twips (widthTwips, heightTwips), as Picture2 sized to it measures it.
  // Here the whole picture is stretched into the box from (x1, y1) to (x2, y2).
  virtual void PaintPictureRecord(DrawTarget& target, const Picture& picture, double x1, double y1, double x2,
                                  double y2);
  // variant: the picture file of the PICTURE record in slot i could not be loaded (path:
  // its Linux name). Here the record is skipped without a word.
  virtual void PictureNotLoaded(int i, const std::string& path) {
    (void)i;
    (void)path;
  }

  // The target that the drawing operations use: the printer while ModoStampa is true,
  // else Oggetto (null before the first preview pass: nothing is drawn).
  DrawTarget* Target() const;
  PreviewWindow& window() const { return window_; }
  PrinterDevice& printer() const { return printer_; }

 private:
  void printRun();
  // One style setter: on the target, then (StyleOnLabel1) on Label1.
  void ObjStyle(void (DrawTarget::*onTarget)(bool), void (MeasuringLabel::*onLabel)(bool), bool on);

  PreviewWindow& window_;
  PrinterDevice& printer_;
  PageSurface* oggetto_ = nullptr;
  int scaleModeSalvato_ = kScaleTwips;
  std::string printError_;
  std::unique_ptr<PageIndex> index_;
  LoaderStats loaderStats_;
};

}  // namespace engine
