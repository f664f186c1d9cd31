// Class loading, the command table and the report of an unknown command word.
#include <cstdio>
#include <cstring>

#include "platform/modules/Modules.h"
#include "quilmera/GridCommands.h"
#include "quilmera/Module.h"
#include "quilmera/ModuleStorage.h"

namespace quilmod {
namespace {

// The exit status of a forced end whose TESSEVAN answered 0, as recfile gives for a
// return code that the system would cut to 0.
constexpr int kForcedEndStatus = 255;

// One row of the command table: the exact word and the function it runs.
struct Command {
  const char* word;
  CommandAction action;  // null: accepted, nothing done
};

// Compared in this order over all 20 characters of the command word.
constexpr Command kCommands[] = {
    {"AGGI CELL", nullptr},
    {"COPYTABE", CopyTable},
    {"DT CREA", ResetDomain},
    {"GET SEL", GetSelection},
    {"REFRESH", RefreshGrid},
    {"SET GROUP", nullptr},
    {"SETW", nullptr},
    {"TABE APPEND", AppendRow},
    {"TABE REMOVE", nullptr},
    {"TABE CLEAR", ClearTable},
    {"TABE INIT", nullptr},
    {"TABE FILL", FillTable},
    {"TABE EVID PRIM", SelectFirstRow},
    {"SET HEADING", nullptr},
    {"COLOR", ColourCells},
    {"COLO CASE", SetCellText},
    {"UNSELECT", UnselectRow},
    {"EVID RIGA", SelectRow},
    {"AGGI RIGA", UpdateRow},
    {"INSERT", InsertRow},
    {"INSERT AFTER", InsertRowAfter},
};

// True only for a 20-character field that holds the word followed by nothing but spaces. So
// "INSERT" does not match a field reading "INSERT AFTER", and the table order cannot make a
// shorter word win.
bool sameWord(std::string_view field, const char* word) {
  const std::size_t n = std::strlen(word);
  if (field.size() != 20 || field.compare(0, n, word) != 0) return false;
  for (std::size_t i = n; i < 20; ++i) {
    if (field[i] != ' ') return false;
  }
  return true;
}

// A missing class is reported and clears `ok`, but the lookups go on, so one pass names every
// missing class.
template <typename T>
T* lookUp(const char* name, bool& ok) {
  T* c = objrt::findClass<T>(name);
  if (c == nullptr) {
    std::fprintf(stderr, "quilmera: class \"%s\" not found in the object run-time\n", name);
    ok = false;
  }
  return c;
}

template <std::size_t N>
void fill(char (&field)[N], char c) {
  std::memset(field, c, N);
}

}  // namespace

bool LoadClasses() {
  // The run-time is initialised on every call, even after the classes are loaded.
  objrt::initialize(2);
  ModuleStorage& s = Storage();
  if (s.ClassesLoaded) return true;
  bool ok = true;
  s.OleCtlSt = lookUp<objrt::ControlSiteClass>("olectlst", ok);
  s.WindowCls = lookUp<objrt::WindowClass>("window", ok);
  s.Dictinry = lookUp<objrt::DictionaryClass>("dictinry", ok);
  s.Associtn = lookUp<objrt::AssociationClassClass>("associtn", ok);
  s.Comp5 = lookUp<objrt::Comp5Class>("comp5", ok);
  s.CharArry = lookUp<objrt::CharArrayClass>("chararry", ok);
  s.EntryCll = lookUp<objrt::EntryCallbackClass>("entrycll", ok);
  s.Color = lookUp<objrt::ClassObject>("color", ok);
  s.Mouse = lookUp<objrt::ClassObject>("mouse", ok);
  s.P2eMgr = lookUp<objrt::ManagerClass>("p2emgr", ok);
  s.OleStm = lookUp<objrt::StreamClass>("olestm", ok);
  s.OleSafeA = lookUp<objrt::SafeArrayClass>("olesafea", ok);
  s.OleVar = lookUp<objrt::ClassObject>("olevar", ok);
  s.OleSup = lookUp<objrt::OleSupportClass>("olesup", ok);
  s.TooltipCls = lookUp<objrt::TooltipClass>("tooltip", ok);
  // The flag is set only when all fifteen classes were found; otherwise the next entry repeats
  // every lookup.
  s.ClassesLoaded = ok;
  return ok;
}

CommandAction FindCommand(std::string_view commandWord20, bool& known) {
  for (const Command& c : kCommands) {
    if (sameWord(commandWord20, c.word)) {
      known = true;
      return c.action;
    }
  }
  known = false;
  return nullptr;
}

void DispatchCommand(GridRecord& record) {
  if (!LoadClasses()) return;
  bool known = false;
  const CommandAction action = FindCommand(FieldText(record.CommandWord), known);
  // An unknown word ends the process here. A known word whose action is null does nothing further.
  if (!known) ReportUnknownCommand(record);
  if (action != nullptr) action(record);
  // The host modules run after the action only when RunsAsMainProgram is set.
  if (Storage().RunsAsMainProgram) CallHostModules(record);
}

std::string_view BuildUnknownCommandMessage(const GridRecord& record, MessageRecord& m) {
  // The whole record is blanked first and then the digit fields are zeroed, so every field not
  // written below holds spaces or zeros.
  fill(reinterpret_cast<char(&)[sizeof m]>(m), ' ');
  fill(m.Digits16, '0');
  fill(m.Digits23, '0');
  fill(m.Digits462, '0');
  fill(m.Trailer.Digit0, '0');
  fill(m.Trailer.Digits41, '0');
  fill(m.Trailer.Digits134, '0');
  std::memcpy(m.FunctionCode, "ERRO", 4);
  // The word up to its first pair of spaces (all 20 characters when it has none).
  std::size_t n = 20;
  // For example, "SET GROUP" followed by eleven spaces gives n = 9: the single space after "SET"
  // is kept, and the first double space ends the word.
  for (std::size_t i = 0; i + 1 < 20; ++i) {
    if (record.CommandWord[i] == ' ' && record.CommandWord[i + 1] == ' ') {
      n = i;
      break;
    }
  }
  std::string text = "Error in table evaluate quilmeraLOOP-FARE: ";
  text.append(record.CommandWord, n);
  // The text is copied with no terminating NUL, and the returned view covers only the characters
  // written.
  std::memcpy(m.MessageText, text.data(), text.size());
  return std::string_view(m.MessageText, text.size());
}

void ReportUnknownCommand(GridRecord& record) {
  ModuleStorage& s = Storage();
  // Two characters from offset 8 and one from offset 10 of the host's common area go into the
  // module's CommonArea before TESSEVAN reads it.
  std::memcpy(s.Common.Field8, record.HostCommonArea + 8, 2);
  std::memcpy(s.Common.Field10, record.HostCommonArea + 10, 1);
  BuildUnknownCommandMessage(record, s.Message);
  // TESSEVAN gets the common area, the message and its trailer. Its result becomes ReturnCode and
  // also the exit status.
  s.ReturnCode = recfile::callModule("TESSEVAN", {&s.Common, &s.Message, &s.Message.Trailer});
  recfile::releaseModule("TESSEVAN");
  // The process ends because of the unknown word: never with the status of success.
  recfile::endProgram(s.ReturnCode == 0 ? kForcedEndStatus : s.ReturnCode);
}

void CallHostModules(GridRecord& record) {
  ModuleStorage& s = Storage();
  // Both modules run in this order with the same arguments, and ReturnCode keeps only rimbolit's
  // result.
  s.ReturnCode = recfile::callModule("rimboque", {&s.HostBlockCopy, &record});
  s.ReturnCode = recfile::callModule("rimbolit", {&s.HostBlockCopy, &record});
}

}  // namespace quilmod
