// The record drawers: one per record kind, each reading its fields from slot i of Righe
// by column and width. A record whose numeric field is blank or no number (or whose pen
// style is not 0 to 6) cannot be drawn: it is skipped, and the page goes on.
#include <string>

#include "engine/Engine.h"
#include "engine/RecordLayout.h"
#include "platform/codepage/Codepage.h"
#include "platform/winpath/winpath.h"

namespace engine {
namespace {

// Trailing blanks (spaces only) off a caption.
std::string withoutTrailingBlanks(std::string caption) {
  // Counts back over spaces only; tabs and other blanks stay.
  size_t n = caption.size();
  while (n > 0 && caption[n - 1] == ' ') --n;
  caption.resize(n);
  return caption;
}

}  // namespace

void Engine::TrimTesto() {
  MeasuringLabel& label = window_.Label1();
  const std::string caption = label.Caption();
  // Sets the caption again only when it ends in a space.
  if (!caption.empty() && caption.back() == ' ') label.SetCaption(withoutTrailingBlanks(caption));
}

void Engine::TrimFont() {
  TextLabel& label = window_.Label2();
  const std::string caption = label.Caption();
  if (!caption.empty() && caption.back() == ' ') label.SetCaption(withoutTrailingBlanks(caption));
}

void Engine::DrawText(int i) {
  const std::string& line = Righe[static_cast<size_t>(i)];
  const auto x = ToNumber(Field(line, TextRecord::X));
  const auto y = ToNumber(Field(line, TextRecord::Y));
  const auto size = ToNumber(Field(line, TextRecord::FontSize));
  // The record is skipped before any label or target is changed.
  if (!x || !y || !size) return;

  TextLabel& label2 = window_.Label2();
  // The trimmed Label2 caption becomes the font name for both the target and Label1.
  label2.SetCaption(codepage::HostToUtf8(Field(line, TextRecord::FontName)));
  TrimFont();
  ObjFontName(label2.Caption());

  // Field divided by 1000, times the printer scale or the screen ratio: 12000 on the preview at
  // Ratio 0.5 gives 6.
  DimFont = *size / 1000 * (ModoStampa ? ScalaStampa : Ratio);
  ObjFontSize(DimFont);
  if (Field(line, TextRecord::Bold) == "S")
    ObjBoldOn();
  else
    ObjBoldOff();
  if (Field(line, TextRecord::Italic) == "S")
    ObjItalicOn();
  else
    ObjItalicOff();
  if (Field(line, TextRecord::Underline) == "S")
    ObjUnderlineOn();
  else
    ObjUnderlineOff();

  MeasuringLabel& label1 = window_.Label1();
  label1.SetFontName(label2.Caption());
  label1.SetFontSize(static_cast<float>(DimFont));
  label1.SetCaption(codepage::HostToUtf8(Field(line, TextRecord::Text)));
  // Font and caption are set before sizing, so WidthTwips below measures this text.
  label1.SetAutoSize(true);
  TrimTesto();

  double left = *x;
  if (ModoStampa) left *= ScalaStampa;
  const std::string_view align = Field(line, TextRecord::Align);
  // For 'C', x 1000 and width 400, the left edge is 800; on the printer the x is scaled first.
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
  ObjLine(Field(line, LineRecord::X1), Field(line, LineRecord::Y1), Field(line, LineRecord::X2),
          Field(line, LineRecord::Y2), Field(line, LineRecord::Style), Field(line, LineRecord::Width));
}

// A BoxPi record is drawn from the line record's columns, as DrawLine draws it.
void Engine::DrawBoxPi(int i) { DrawLine(i); }

void Engine::DrawBox(int i) {
  const std::string& line = Righe[static_cast<size_t>(i)];
  ObjBox(Field(line, LineRecord::X1), Field(line, LineRecord::Y1), Field(line, LineRecord::X2),
         Field(line, LineRecord::Y2), Field(line, LineRecord::Width));
}

void Engine::DrawCircle(int i) {
  const std::string& line = Righe[static_cast<size_t>(i)];
  ObjCircle(Field(line, CircleRecord::X), Field(line, CircleRecord::Y), Field(line, CircleRecord::Radius));
}

void Engine::DrawPicture(int i) {
  const std::string& line = Righe[static_cast<size_t>(i)];
  std::string name = codepage::HostToUtf8(Field(line, PictureRecord::Path));
  name = withoutTrailingBlanks(std::move(name));
  // With a blank path, PictureNotLoaded is not called either.
  if (name.empty()) return;  // no file named: nothing to load
  PictureBox& box = window_.Picture2();
  const std::string path = winpath::toLinux(name);
  if (!box.LoadPicture(path)) {
    // The variant hook decides what a load failure does; this one draws nothing.
    PictureNotLoaded(i, path);
    return;
  }
  // The picture's box is read from the line record's coordinate columns.
  ObjPicture(Field(line, LineRecord::X1), Field(line, LineRecord::Y1), Field(line, LineRecord::X2),
             Field(line, LineRecord::Y2), box.CurrentPicture());
}

}  // namespace engine
