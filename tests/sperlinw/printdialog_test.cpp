// The printer dialog: listing, copies, range checks and the print run, on a recording
// printer and a printer list given by the test.
#include "platform/forms/Keys.h"
#include "tests/sperlinw/Fixture.h"

namespace sperlinw_test {
namespace {

// RowNames reads every printer-name box in row order, empty rows included, so a test can compare
// the whole dialog listing in one equality.
std::vector<std::string> RowNames(sperlinw::FormPrint& d) {
  std::vector<std::string> names;
  for (const auto& box : d.PRTNAME) names.push_back(box->text());
  return names;
}

// Printers turns each name into a printer whose port is "cups-pdf:/" plus the name, so {"A"}
// becomes {"A", "cups-pdf:/A"}; the port check on the first row relies on that pattern.
std::vector<printing::Printer> Printers(std::initializer_list<const char*> names) {
  std::vector<printing::Printer> list;
  for (const char* n : names) list.push_back({n, std::string("cups-pdf:/") + n});
  return list;
}

class PrintDialogTest : public SperlinwTest {
 protected:
  // Open starts the program on a document of `pages` pages and clicks the preview's print button;
  // with the default of 3 the dialog's range boxes are expected to read 1 and 3.
  void Open(int pages = 3) {
    Start(pages);
    disp().BUTTPRNT.userClick();
  }
};

TEST_F(PrintDialogTest, ListsPrintersWithoutRepeatingTheOneJustListed) {
  const struct {
    std::vector<printing::Printer> list;
    std::vector<std::string> rows;
  } cases[] = {
      {Printers({"A", "A", "B"}), {"A", "B", "", "", "", "", "", "", ""}},
      {Printers({"A", "B", "A"}), {"A", "B", "A", "", "", "", "", "", ""}},
      {Printers({"P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P9", "P10", "P11", "P12"}),
       {"P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P9"}},
  };
  for (const auto& c : cases) {
    printerList = c.list;
    Open();
    EXPECT_EQ(RowNames(dialog()), c.rows);
    EXPECT_EQ(dialog().PRTPORT[0]->text(), "cups-pdf:/" + c.rows[0]);
    // Every copies box starts at "0"; a row's copies box and up-down are enabled only when that
    // row got a printer name.
    for (int r = 0; r < 9; ++r) {
      EXPECT_EQ(dialog().PRTCOPY[r]->text(), "0");
      EXPECT_EQ(dialog().PRTCOPY[r]->enabled(), !c.rows[r].empty()) << r;
      EXPECT_EQ(dialog().PRTUPDW[r]->enabled(), !c.rows[r].empty()) << r;
    }
    EXPECT_EQ(dialog().BOXDALPAG.text(), "1");
    EXPECT_EQ(dialog().BOXALLPAG.text(), "3");
    EXPECT_EQ(dialog().caption(), "Quintrel  \\\\ selezione stampanti");
    // Dropping the program between cases makes the next Open build a fresh dialog from the new
    // printerList.
    program.reset();
  }
}

// An empty name anywhere refuses the whole list, even after valid names: one message box, one end
// of the program, and the dialog is never loaded.
TEST_F(PrintDialogTest, AnEmptyPrinterNameEndsTheProgram) {
  printerList = Printers({"A", "B", "", "C"});
  Open();
  EXPECT_EQ(boxes, std::vector<std::string>{"Controllo stampanti: Non sono presenti stampanti di sistema"});
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(dialog().loaded());
}

TEST_F(PrintDialogTest, UpDownChangesPutEveryRowsValueBackIntoItsCopiesBox) {
  printerList = Printers({"A", "B", "C", "D", "E", "F"});
  Open();
  auto& d = dialog();
  d.PRTUPDW[4]->userUp();
  d.PRTUPDW[4]->userUp();
  EXPECT_EQ(d.PRTCOPY[4]->text(), "2");
  d.PRTCOPY[4]->SetFocus();
  d.typeText("7");
  // The typed digit is appended after the "2" the up-down put there, giving "27".
  EXPECT_EQ(d.PRTCOPY[4]->text(), "27");
  // Any up-down change rewrites every row's box from its own up-down value, which is why row 4
  // drops back from "27" to "2".
  d.PRTUPDW[0]->userUp();  // any row's change: row 4 shows its own up-down value again
  EXPECT_EQ(d.PRTCOPY[0]->text(), "1");
  EXPECT_EQ(d.PRTCOPY[4]->text(), "2");
  // Aggiorna: copies "0", up-down values kept until the next change of any of them.
  d.BUTAGGI.userClick();
  EXPECT_EQ(d.PRTCOPY[4]->text(), "0");
  d.PRTUPDW[5]->userUp();
  EXPECT_EQ(d.PRTCOPY[0]->text(), "1");
  EXPECT_EQ(d.PRTCOPY[4]->text(), "2");
  EXPECT_EQ(d.PRTCOPY[5]->text(), "1");
  // Reset: every box "0" and every up-down 0.
  d.BUTTRESE.userClick();
  for (int r = 0; r < 9; ++r) {
    EXPECT_EQ(d.PRTCOPY[r]->text(), "0");
    EXPECT_EQ(d.PRTUPDW[r]->value(), 0);
  }
  // A letter is dropped with a beep; Backspace deletes.
  d.PRTCOPY[1]->SetFocus();
  // Starting from the "0" left by Reset, the x is refused with one beep, Backspace removes the 0,
  // and 3 is typed, leaving "3".
  d.typeText("x\b3");
  EXPECT_EQ(d.PRTCOPY[1]->text(), "3");
  EXPECT_EQ(beeps, 1);
}

TEST_F(PrintDialogTest, PrintsEachCopyAsAJobInRowOrderOnTheRowsPrinter) {
  printerList = Printers({"A", "B", "C", "D"});
  Open();
  auto& d = dialog();
  d.PRTCOPY[0]->setText("2");
  d.PRTCOPY[3]->setText("1");
  d.BOXDALPAG.setText("2");
  d.BOXALLPAG.setText("3");
  d.PRTCOPY[0]->SetFocus();
  d.keyStroke(forms::vk::F3);  // F3 with the focus in a copies box starts the run
  // Each job is recorded as printer name, a colon, then the pages it holds; two copies on row 0
  // and one on row 3 give three jobs of pages 2 and 3, in row order.
  EXPECT_EQ(printer.jobs, (std::vector<std::string>{"A:23", "A:23", "D:23"}));
  // The busy cursor while the run holds the window, and the cursor as it was afterwards.
  EXPECT_EQ(printer.cursorAtEnd, (std::vector<int>(3, Qt::WaitCursor)));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(boxes.empty());
  EXPECT_FALSE(engine().ModoStampa);
  EXPECT_EQ(engine().PagCorrente, 1);
  // After the run the current printer is the one of the last row printed, D.
  EXPECT_EQ(printing::currentPrinter(), "D");
  // Hidden, not unloaded: the preview is back, and the next opening shows the same values.
  EXPECT_FALSE(d.visible());
  EXPECT_TRUE(disp().visible());
  EXPECT_TRUE(disp().enabled());
  disp().BUTTPRNT.userClick();
  EXPECT_EQ(d.PRTCOPY[0]->text(), "2");
  EXPECT_EQ(d.BOXDALPAG.text(), "2");
}

TEST_F(PrintDialogTest, EachCopyHoldsTheWholeRangeAndNothingElse) {
  printerList = Printers({"A"});
  const struct {
    const char* from;
    const char* to;
    const char* job;
  } cases[] = {{"2", "2", "A:2"}, {"1", "3", "A:123"}, {"3", "3", "A:3"}, {" 2 ", "2.5", "A:2"}};
  Open();
  for (const auto& c : cases) {
    printer.jobs.clear();
    // The dialog is hidden after every run, so each case reopens it from the preview first.
    disp().BUTTPRNT.userClick();
    dialog().PRTCOPY[0]->setText("2");
    dialog().BOXDALPAG.setText(c.from);
    dialog().BOXALLPAG.setText(c.to);
    dialog().BUTTPRNT.userClick();
    EXPECT_EQ(printer.jobs, (std::vector<std::string>{c.job, c.job})) << c.from << "-" << c.to;
    EXPECT_TRUE(boxes.empty());
  }
}

TEST_F(PrintDialogTest, TheLastPrinterOfTheNameBecomesCurrentAndAMissingOneChangesNothing) {
  printerList = Printers({"A", "B"});
  Open();
  auto& d = dialog();
  d.PRTCOPY[0]->setText("1");
  // Row 0 still shows A, but A is gone from the list at print time; the single copy is expected to
  // go to B, the current printer, with the whole range 1 to 3.
  printerList = Printers({"B"});  // A went away before the run
  printing::setCurrentPrinter("B");
  d.BUTTPRNT.userClick();
  EXPECT_EQ(printer.jobs, std::vector<std::string>{"B:123"});
}

TEST_F(PrintDialogTest, RefusedRunsPrintNothingAndHandBack) {
  printerList = Printers({"A", "B"});
  const struct {
    const char* copiesA;
    const char* from;
    const char* to;
    const char* message;
  } cases[] = {
      {"0", "1", "3", "Sperlint: ATTENZIONE!!! Non è stata inserita nessuna selezione di stampa"},
      {"00", "1", "3", "Sperlint: ATTENZIONE!!! Non è stata inserita nessuna selezione di stampa"},
      {"1", "0", "1", "Sperlint: Controllare l'intervallo pagine selezionato"},
      {"1", "3", "2", "Sperlint: Controllare l'intervallo pagine selezionato"},
      {"1", "1", "4", "Sperlint: Controllare l'intervallo pagine selezionato"},
      {"", "1", "3",
       "Sperlint: Numero di copie non valido nella riga 1 (A): \"\". Inserire un numero intero da 0 a 32767."},
      {"99999", "1", "3",
       "Sperlint: Numero di copie non valido nella riga 1 (A): \"99999\". Inserire un numero intero da 0 a 32767."},
      {"1", "uno", "3", "Sperlint: Inizio intervallo: \"uno\" non è un numero di pagina."},
      {"1", "1", "70000", "Sperlint: Fine intervallo: \"70000\" non è un numero di pagina."},
  };
  Open();
  for (const auto& c : cases) {
    boxes.clear();
    disp().BUTTPRNT.userClick();
    auto& d = dialog();
    d.PRTCOPY[0]->setText(c.copiesA);
    d.BOXDALPAG.setText(c.from);
    d.BOXALLPAG.setText(c.to);
    d.BUTTPRNT.userClick();
    EXPECT_EQ(boxes, std::vector<std::string>{c.message}) << c.copiesA << " " << c.from << "-" << c.to;
    // A refused run prints nothing, hides the dialog and hands control back to the preview without
    // entering print mode.
    EXPECT_TRUE(printer.jobs.empty());
    EXPECT_FALSE(d.visible());
    EXPECT_TRUE(disp().enabled());
    EXPECT_FALSE(engine().ModoStampa);
  }
  // A refused range leaves PagDa and PagA as read.
  EXPECT_EQ(engine().PagDa, 1);
}

TEST_F(PrintDialogTest, AFailingPrinterIsNamedAndTheNextRowsAreStillServed) {
  printerList = Printers({"A", "BAD", "C"});
  printer.name = "BAD";
  printer.failingPrinter = "BAD";
  Open();
  auto& d = dialog();
  d.PRTCOPY[0]->setText("1");
  // Three copies on the failing row produce a single message naming BAD, and rows A and C still
  // each print their one copy.
  d.PRTCOPY[1]->setText("3");
  d.PRTCOPY[2]->setText("1");
  d.BUTTPRNT.userClick();
  EXPECT_EQ(printer.jobs, (std::vector<std::string>{"A:123", "C:123"}));
  ASSERT_EQ(boxes.size(), 1u);  // once for the row, not once per copy
  EXPECT_NE(boxes[0].find("BAD"), std::string::npos) << boxes[0];
}

TEST_F(PrintDialogTest, EscKeepsTheDialogAndEsciListsAfresh) {
  printerList = Printers({"A", "B"});
  Open();
  dialog().PRTUPDW[1]->userUp();
  dialog().BOXALLPAG.setText("2");
  // Escape only hides the dialog, so the up-down value and the range survive to the next opening.
  dialog().keyStroke(forms::vk::Escape);
  EXPECT_TRUE(dialog().loaded());
  EXPECT_FALSE(dialog().visible());
  EXPECT_TRUE(disp().enabled());
  disp().BUTTPRNT.userClick();
  EXPECT_EQ(dialog().PRTCOPY[1]->text(), "1");
  EXPECT_EQ(dialog().BOXALLPAG.text(), "2");
  printerList = Printers({"C"});
  // The Esci button unloads the dialog, so reopening lists the printers afresh (C) and resets
  // copies to "0" and the range end to 3.
  dialog().BUTTANNU.userClick();
  EXPECT_FALSE(dialog().loaded());
  EXPECT_TRUE(disp().enabled());
  EXPECT_TRUE(disp().visible());
  disp().BUTTPRNT.userClick();
  EXPECT_EQ(RowNames(dialog())[0], "C");
  EXPECT_EQ(dialog().PRTCOPY[1]->text(), "0");
  EXPECT_EQ(dialog().PRTUPDW[1]->value(), 0);
  EXPECT_EQ(dialog().BOXALLPAG.text(), "3");
}

TEST_F(PrintDialogTest, HelpOpensOverTheDialogAndEscClosesOnlyIt) {
  printerList = Printers({"A"});
  Open();
  dialog().BUTTHELP.userClick();
  EXPECT_TRUE(help().visible());
  EXPECT_TRUE(dialog().visible());
  // Help is its own window over the dialog; Escape there closes help alone and leaves the dialog
  // visible.
  help().keyStroke(forms::vk::Escape);
  EXPECT_FALSE(help().visible());
  EXPECT_TRUE(dialog().visible());
}

}  // namespace
}  // namespace sperlinw_test
