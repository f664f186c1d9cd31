#pragma once
// The printer collection and the current printer.
//
// The collection is CUPS's: device name = queue name, port = the queue's device URI,
// in the order CUPS lists them. The current printer is CUPS's default printer until
// the program assigns one of the collection; every print job goes to the current printer.
#include <string>
#include <vector>

namespace printing {

struct Printer {
  std::string deviceName;
  std::string port;
};

// The installed printers, in the platform's order. Tests may replace the source.
std::vector<Printer> printers();

// The current printer's device name ("" when there is no printer at all).
std::string currentPrinter();
void setCurrentPrinter(const std::string& deviceName);

// Test hook: when set, printers() returns this list instead of asking CUPS.
void setPrinterListForTests(const std::vector<Printer>* list);

}  // namespace printing
