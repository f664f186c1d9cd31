#pragma once
// A recording window and printer around one engine, and a scratch folder for files.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Recording.h"
#include "tests/support/TempFolder.h"

namespace enginetest {

namespace fs = std::filesystem;

class EngineFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    home = fs::current_path();
    dir = temp.path();
    file = dir / "doc.tqw";
    window.cmdfileValue = file.string();
  }
  void TearDown() override {
    fs::current_path(home);  // before the folder goes
  }

  // Writes the bytes as they are.
  void Write(const std::string& bytes) { Write(file, bytes); }
  static void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  // Lines joined with CR LF, one at the end too.
  static std::string Lines(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\r\n";
    return s;
  }
  void Load(int page) {
    engine.PagCorrente = static_cast<std::int16_t>(page);
    engine.LoadFile();
  }
  // The kept lines: slots 1.. up to the first blank slot.
  std::vector<std::string> Kept() const {
    std::vector<std::string> out;
    for (int i = 1; i < engine::Engine::kSlots && engine.Righe[i] != " "; ++i) out.push_back(engine.Righe[i]);
    return out;
  }

  testsupport::TempFolder temp;
  fs::path home, dir, file;
  engine::RecordingWindow window;
  engine::RecordingPrinter printer;
  engine::Engine engine{window, printer};
};

// Record builders in the file's fixed columns (engine/RecordLayout.h gives the widths).
inline std::string Pad(std::string s, size_t width) {
  s.resize(width, ' ');
  return s;
}
inline std::string Num(int v, size_t width) {
  std::string s = std::to_string(v);
  return std::string(width > s.size() ? width - s.size() : 0, ' ') + s;
}
// A number right-aligned in its field, a text padded to it.
inline std::string Num(int v, engine::Column c) { return Num(v, static_cast<size_t>(c.width)); }
inline std::string Pad(const std::string& s, engine::Column c) { return Pad(s, static_cast<size_t>(c.width)); }

inline std::string TextRec(int x, int y, const std::string& font, int size, char align, char bold, char italic,
                           char underline, const std::string& text) {
  namespace T = engine::TextRecord;
  return std::string(engine::kTextKeyword) + Num(x, T::X) + Num(y, T::Y) + Pad(font, T::FontName) +
         Num(size, T::FontSize) + align + bold + italic + underline + text;
}
inline std::string Corners(int x1, int y1, int x2, int y2) {
  namespace L = engine::LineRecord;
  return Num(x1, L::X1) + Num(y1, L::Y1) + Num(x2, L::X2) + Num(y2, L::Y2);
}
inline std::string LineRec(const std::string& kw, int x1, int y1, int x2, int y2, int width, char style) {
  return Pad(kw, engine::Keyword) + Corners(x1, y1, x2, y2) + Num(width, engine::LineRecord::Width) + style;
}
inline std::string BoxRec(int x1, int y1, int x2, int y2, int width) {
  return std::string(engine::kBoxKeyword) + Corners(x1, y1, x2, y2) + Num(width, engine::LineRecord::Width);
}
inline std::string CircleRec(int x, int y, int r) {
  namespace C = engine::CircleRecord;
  return std::string(engine::kCircleKeyword) + Num(x, C::X) + Num(y, C::Y) + Num(r, C::Radius);
}
inline std::string PictureRec(int x1, int y1, int x2, int y2, const std::string& path) {
  return std::string(engine::kPictureKeyword) + Corners(x1, y1, x2, y2) + Pad(path, engine::PictureRecord::Path);
}

}  // namespace enginetest
