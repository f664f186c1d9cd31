#pragma once
// A recording window and printer around one engine, and a scratch folder for files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Engine.h"
#include "Recording.h"

namespace enginetest {

namespace fs = std::filesystem;

class EngineFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    home = fs::current_path();
    // a parameterised test's name holds a '/': one folder, not a folder inside another
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');
    dir = fs::temp_directory_path() / ("engine-test-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    file = dir / "doc.tqw";
    window.cmdfileValue = file.string();
  }
  void TearDown() override {
    fs::current_path(home);
    fs::remove_all(dir);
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

  fs::path home, dir, file;
  engine::RecordingWindow window;
  engine::RecordingPrinter printer;
  engine::Engine engine{window, printer};
};

// Record builders in the file's fixed columns.
inline std::string Pad(std::string s, size_t width) {
  s.resize(width, ' ');
  return s;
}
inline std::string Num(int v, size_t width) {
  std::string s = std::to_string(v);
  return std::string(width > s.size() ? width - s.size() : 0, ' ') + s;
}
inline std::string TextRec(int x, int y, const std::string& font, int size, char align, char bold, char italic,
                           char underline, const std::string& text) {
  return "TEXT      " + Num(x, 5) + Num(y, 5) + Pad(font, 15) + Num(size, 6) + align + bold + italic + underline +
         text;
}
inline std::string LineRec(const std::string& kw, int x1, int y1, int x2, int y2, int width, char style) {
  return Pad(kw, 10) + Num(x1, 5) + Num(y1, 5) + Num(x2, 5) + Num(y2, 5) + Num(width, 6) + style;
}
inline std::string BoxRec(int x1, int y1, int x2, int y2, int width) {
  return "BOX       " + Num(x1, 5) + Num(y1, 5) + Num(x2, 5) + Num(y2, 5) + Num(width, 6);
}
inline std::string CircleRec(int x, int y, int r) { return "CIRCLE    " + Num(x, 5) + Num(y, 5) + Num(r, 5); }
inline std::string PictureRec(int x1, int y1, int x2, int y2, const std::string& path) {
  return "PICTURE   " + Num(x1, 5) + Num(y1, 5) + Num(x2, 5) + Num(y2, 5) + Pad(path, 50);
}

}  // namespace enginetest
