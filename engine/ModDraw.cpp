// The record drawers: one per record kind, each reading its fields from slot i of Righe
// by column and width. A record whose numeric field is blank or no number (or whose pen
// style is not 0 to 6) cannot be drawn: it is skipped, and the page goes on.
#include <string>

#include "Codepage.h"
#include "Engine.h"
#include "winpath.h"

namespace engine {
namespace {

// Trailing blanks (spaces only) off a caption.
std::string withoutTrailingBlanks(std::string caption) {
  size_t n = caption.size();
  while (n > 0 && caption[n - 1] == ' ') --n;
  caption.resize(n);
  return caption;
}

}  // namespace

void Engine::TrimTesto() {
  MeasuringLabel& label = window_.Label1();
  const std::string caption = label.Caption();
  if (!caption.empty() && caption.back() == ' ') label.SetCaption(withoutTrailingBlanks(caption));
}

void Engine::TrimFont() {
  TextLabel& label = window_.Label2();
  const std::string caption = label.Caption();
  if (!caption.empty() && caption.back() == ' ') label.SetCaption(withoutTrailingBlanks(caption));
}

void Engine::DrawText(int i) {
  const std::string& line = Righe[static_cast<size_t>(i)];
  const auto x = ToNumber(Field(line, 11, 5));
  const auto y = ToNumber(Field(line, 16, 5));
  const auto size = ToNumber(Field(line, 36, 6));
  if (!x || !y || !size) return;

  TextLabel& label2 = window_.Label2();
  label2.SetCaption(HostToUtf8(Field(line, 21, 15)));
  TrimFont();
  ObjFontName(label2.Caption());

  DimFont = *size / 1000 * (ModoStampa ? ScalaStampa : Ratio);
  ObjFontSize(DimFont);
  if (Field(line, 43, 1) == "S") ObjBoldOn(); else ObjBoldOff();
  if (Field(line, 44, 1) == "S") ObjItalicOn(); else ObjItalicOff();
  if (Field(line, 45, 1) == "S") ObjUnderlineOn(); else ObjUnderlineOff();

  MeasuringLabel& label1 = window_.Label1();
  label1.SetFontName(label2.Caption());
  label1.SetFontSize(static_cast<float>(DimFont));
  label1.SetCaption(HostToUtf8(Field(line, 46, 200)));
  label1.SetAutoSize(true);
  TrimTesto();

  double left = *x;
  if (ModoStampa) left *= ScalaStampa;
  const std::string_view align = Field(line, 42, 1);
  if (align == "C") left -= label1.WidthTwips() / 2;
  if (align == "R") left -= label1.WidthTwips();
  ObjCurrentX(left);
  double top = *y;
  if (ModoStampa) top *= ScalaStampa;
  ObjCurrentY(top);
  ObjPrint(label1.Caption());
}

void Engine::DrawLine(int i) {
  const std::string& line = Righe[static_cast<size_t>(i)];
  ObjLine(Field(line, 11, 5), Field(line, 16, 5), Field(line, 21, 5), Field(line, 26, 5), Field(line, 37, 1),
          Field(line, 31, 6));
}

void Engine::DrawBoxPi(int i) { DrawLine(i); }

void Engine::DrawBox(int i) {
  const std::string& line = Righe[static_cast<size_t>(i)];
  ObjBox(Field(line, 11, 5), Field(line, 16, 5), Field(line, 21, 5), Field(line, 26, 5), Field(line, 31, 6));
}

void Engine::DrawCircle(int i) {
  const std::string& line = Righe[static_cast<size_t>(i)];
  ObjCircle(Field(line, 11, 5), Field(line, 16, 5), Field(line, 21, 5));
}

void Engine::DrawPicture(int i) {
  const std::string& line = Righe[static_cast<size_t>(i)];
  std::string name = HostToUtf8(Field(line, 31, 50));
  name = withoutTrailingBlanks(std::move(name));
  if (name.empty()) return;  // no file named: nothing to load
  PictureBox& box = window_.Picture2();
  const std::string path = winpath::toLinux(name);
  if (!box.LoadPicture(path)) {
    PictureNotLoaded(i, path);
    return;
  }
  ObjPicture(Field(line, 11, 5), Field(line, 16, 5), Field(line, 21, 5), Field(line, 26, 5), box.CurrentPicture());
}

}  // namespace engine
