// Drawing a page on the preview, and printing a page range as one print job.
#include "engine/Engine.h"
#include "engine/RecordLayout.h"

namespace engine {

bool Engine::StampaDoc(bool& flag) {
  window_.Picture1().SetAutoRedraw(true);
  if (!flag) {
    ObjInit(window_.Picture1(), flag);
    DisegnaGriglia();
    DisegnaOggetti();
    ObjEnd();
    return true;
  }
  printError_.clear();
  printer_.Clear();
  ObjInit(window_.Picture1(), flag);
  const std::int16_t saved = PagCorrente;
  printRun();
  const bool ok = !printer_.Failed();
  if (!ok) {
    // The job is dropped and the printer left as it was; the caller hears why.
    printError_ = printer_.ErrorText();
    if (printError_.empty()) printError_ = "La stampa non è riuscita";
    printer_.KillDoc();
    printer_.SetScaleMode(scaleModeSalvato_);
  }
  PagCorrente = saved;
  LoadFile();
  return ok;
}

// Pages PagDa .. PagA, a page break after each, then the end of the job. Stops at the
// first failure of the printer.
void Engine::printRun() {
  if (printer_.Failed()) return;
  for (int p = PagDa; p <= PagA; ++p) {
    PagCorrente = static_cast<std::int16_t>(p);
    LoadFile();
    DisegnaGriglia();
    DisegnaOggetti();
    printer_.NewPage();
    if (printer_.Failed()) return;
  }
  ObjEnd();
}

void Engine::DisegnaGriglia() {
  if (window_.PrintGriglia() != "S") return;
  for (int i = 1; i <= 170; ++i) ObjLine(0, 100.0 * i, 12000, 100.0 * i, kSolid, 1000);
  for (int i = 1; i <= 120; ++i) ObjLine(100.0 * i, 0, 100.0 * i, 17000, kSolid, 1000);
  for (int i = 1; i <= 17; ++i) ObjLine(0, 1000.0 * i - 500, 12000, 1000.0 * i - 500, kSolid, 3000);
  for (int i = 1; i <= 12; ++i) ObjLine(1000.0 * i - 500, 0, 1000.0 * i - 500, 17000, kSolid, 3000);
  for (int i = 1; i <= 17; ++i) ObjLine(0, 1000.0 * i, 12000, 1000.0 * i, kSolid, 6000);
  for (int i = 1; i <= 12; ++i) ObjLine(1000.0 * i, 0, 1000.0 * i, 17000, kSolid, 6000);
  for (int i = 1; i <= 18; ++i) {
    ObjCurrentX(1000.0 * i - 400);
    ObjCurrentY(200);
    ObjFontSize(10 * Ratio);
    ObjPrint(1000.0 * i);
  }
  for (int i = 1; i <= 16; ++i) {
    ObjCurrentX(200);
    ObjCurrentY(1000.0 * i - 200);
    ObjPrint(1000.0 * i);
  }
}

void Engine::DisegnaOggetti() {
  for (int i = 1; i <= kLastDrawn; ++i) {
    const std::string_view keyword = Field(Righe[static_cast<size_t>(i)], Keyword);
    if (keyword == kTextKeyword)
      DrawText(i);
    else if (keyword == kBoxPiKeyword)
      DrawBoxPi(i);
    else if (keyword == kLineKeyword)
      DrawLine(i);
    else if (keyword == kCircleKeyword)
      DrawCircle(i);
    else if (keyword == kBoxKeyword)
      DrawBox(i);
    else if (keyword == kPictureKeyword)
      DrawPicture(i);
  }
}

}  // namespace engine
