#pragma once
// The printer collection and the current printer.
//
// The collection is CUPS's: device name = queue name, port = the queue's device URI,
// in the order CUPS lists them. The current printer is the system's default printer, as
// libcups looks it up (LPDEST or PRINTER, the user's and the system's lpoptions, the CUPS
// server's default), until the program assigns one of the collection; every print job
// goes to the current printer. There may be no default printer at all.
#include <string>
#include <vector>

namespace printing {

struct Printer {
  std::string deviceName;
  std::string port;
};

// The installed printers, in the platform's order. Tests may replace the source.
std::vector<Printer> printers();

// The current printer's device name; "" when none is assigned and the system has no
// default printer.
std::string currentPrinter();
void setCurrentPrinter(const std::string& deviceName);

// Why there is no current printer (after currentPrinter() gave ""): a text for the user.
std::string noPrinterReason();

// Test hook: no printer assigned, the system's default is current again.
void forgetCurrentPrinterForTests();

// Test hook: when set, printers() returns this list instead of asking CUPS.
void setPrinterListForTests(const std::vector<Printer>* list);

}  // namespace printing
