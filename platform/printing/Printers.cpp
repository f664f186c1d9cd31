#include "Printers.h"

#include <cups/cups.h>

namespace printing {
namespace {

const std::vector<Printer>* g_testList = nullptr;
std::string g_current;
bool g_assigned = false;

std::string defaultPrinter() {
  cups_dest_t* dests = nullptr;
  const int n = cupsGetDests(&dests);
  std::string name;
  for (int i = 0; i < n; ++i) {
    if (dests[i].is_default && dests[i].instance == nullptr) name = dests[i].name;
  }
  if (name.empty() && n > 0) name = dests[0].name;
  cupsFreeDests(n, dests);
  return name;
}

}  // namespace

std::vector<Printer> printers() {
  if (g_testList != nullptr) return *g_testList;
  std::vector<Printer> list;
  cups_dest_t* dests = nullptr;
  const int n = cupsGetDests(&dests);
  for (int i = 0; i < n; ++i) {
    if (dests[i].instance != nullptr) continue;  // instances are options on a queue, not printers
    const char* uri = cupsGetOption("device-uri", dests[i].num_options, dests[i].options);
    list.push_back(Printer{dests[i].name, uri != nullptr ? uri : ""});
  }
  cupsFreeDests(n, dests);
  return list;
}

std::string currentPrinter() {
  if (!g_assigned) return defaultPrinter();
  return g_current;
}

void setCurrentPrinter(const std::string& deviceName) {
  g_current = deviceName;
  g_assigned = true;
}

void setPrinterListForTests(const std::vector<Printer>* list) { g_testList = list; }

}  // namespace printing
