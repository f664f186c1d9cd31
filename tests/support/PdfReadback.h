#pragma once
// Reading back what the cups-pdf test queues wrote (scripts/cups start): the queues' names,
// a queue's folder, whether a PDF is complete, its page count, and the output of a command.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Shell.h"

namespace pdfreadback {

// Standard output of a shell command (the commands here are pdfinfo and pdftotext).
using testsupport::Shell;

// The n-th (1-based) test queue of the private cupsd that scripts/cups started for this run,
// "" when none runs (QUINTREL_CUPS_QUEUES unset): tests that print then skip.
inline std::string TestQueue(int n) {
  const char* env = std::getenv("QUINTREL_CUPS_QUEUES");
  if (env == nullptr || std::getenv("CUPS_SERVER") == nullptr) return {};
  std::istringstream names(env);
  std::string name;
  for (int i = 1; names >> name; ++i) {
    if (i == n) return name;
  }
  return {};
}

// The folder where cups-pdf writes a queue's jobs.
inline std::filesystem::path PdfFolder(const std::string& queue) {
  const char* env = std::getenv("QUINTREL_PDF_DIR");
  return std::filesystem::path(env != nullptr ? env : "/tmp/quintrel-pdf") / queue;
}

// cups-pdf writes a job's file while it converts it: complete once pdfinfo can read it.
inline bool IsCompletePdf(const std::filesystem::path& pdf) {
  return Shell("pdfinfo '" + pdf.string() + "' 2>/dev/null").find("Pages:") != std::string::npos;
}

// Page count of a PDF, -1 when it cannot be read.
inline int Pages(const std::filesystem::path& pdf) {
  const std::string info = Shell("pdfinfo '" + pdf.string() + "' 2>/dev/null");
  const size_t at = info.find("Pages:");
  return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

// Job number -> complete PDF of this process's jobs in a queue's folder ("quintrel-<pid>-<n>").
inline std::map<int, std::filesystem::path> JobPdfs(const std::string& queue) {
  std::map<int, std::filesystem::path> found;
  const std::regex name("quintrel-" + std::to_string(::getpid()) + "-([0-9]+)[^0-9].*\\.pdf");
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(PdfFolder(queue), ec)) {
    std::smatch m;
    const std::string file = entry.path().filename().string();
    if (std::regex_match(file, m, name) && IsCompletePdf(entry.path())) found[std::stoi(m[1])] = entry.path();
  }
  return found;
}

// The left edge, in points, of the first word "Pagina" of the PDF; -1 when there is none.
inline double PaginaLeft(const std::filesystem::path& pdf) {
  const std::string html = Shell("pdftotext -bbox '" + pdf.string() + "' -");
  std::smatch m;
  if (!std::regex_search(html, m, std::regex("<word xMin=\"([0-9.]+)\"[^>]*>Pagina</word>"))) return -1;
  return std::stod(m[1]);
}

}  // namespace pdfreadback
