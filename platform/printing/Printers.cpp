/*
 * Lists the CUPS destinations as printers and keeps track of the current printer. Until
 * setCurrentPrinter runs, currentPrinter asks libcups for the default destination on every call,
 * so a change of the system default takes effect at the next job. After an assignment, even of an
 * empty name, the assigned name is returned and the system default is no longer consulted.
 * noPrinterReason gives the assigned-case text, or the reason kept by the last failed default
 * lookup. The test hooks swap the list's source and undo the assignment.
 */
#include "platform/printing/Printers.h"

#include <cups/cups.h>

namespace printing {
namespace {

const std::vector<Printer>* g_testList = nullptr;
std::string g_current;
bool g_assigned = false;

// Written only when a lookup fails; a later successful lookup leaves the old text in place.
std::string g_noDefaultReason;

// libcups's own lookup of the default destination; "" when there is none (the reason kept).
std::string defaultPrinter() {
  cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
  if (dest == nullptr) {
    const char* why = cupsLastErrorString();
    g_noDefaultReason = "nessuna stampante predefinita nel sistema";
    if (why != nullptr && *why != '\0') g_noDefaultReason += std::string(" (") + why + ")";
    return {};
  }
  std::string name = dest->name;
  // The name is copied before the destination is freed.
  cupsFreeDests(1, dest);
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
    // A queue without a device-uri option gets an empty port.
    list.push_back(Printer{dests[i].name, uri != nullptr ? uri : ""});
  }
  cupsFreeDests(n, dests);
  return list;
}

std::string currentPrinter() {
  if (!g_assigned) return defaultPrinter();
  return g_current;
}

// The name is not checked against printers(); assigning "" makes currentPrinter return "" and
// noPrinterReason return the no-choice text.
void setCurrentPrinter(const std::string& deviceName) {
  g_current = deviceName;
  g_assigned = true;
}

std::string noPrinterReason() {
  if (g_assigned) return "nessuna stampante scelta";
  return g_noDefaultReason;
}

void forgetCurrentPrinterForTests() {
  g_current.clear();
  g_assigned = false;
}

void setPrinterListForTests(const std::vector<Printer>* list) { g_testList = list; }

}  // namespace printing
