// The object run-time: handles, saved states, the grid's objects, windows and the events
// that real input raises.
#include <climits>
#include <cstring>
#include <functional>

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPainterPath>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/objrt/CellPainter.h"
#include "platform/objrt/Classes.h"
#include "platform/objrt/ControlState.h"
#include "platform/objrt/GridControl.h"
#include "platform/objrt/GridModel.h"
#include "platform/objrt/HostApi.h"
#include "platform/objrt/Objects.h"
#include "tests/support/QtApp.h"

using namespace objrt;

namespace {

// Makes the QApplication exist before any test runs; the returned pointer is kept only so that the
// call takes place during static initialization.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new quintrel_test::QtAppFirst<QApplication>);

// One event as an entry received it: the event number, the first four integer parameters of the
// event object, and the handle of the site that raised it.
struct Raised {
  int event;
  std::vector<std::int32_t> parameters;
  Handle site;
};
// Shared by every entry of this file; tests clear it before the input whose events they check.
std::vector<Raised> raised;

// An entry receives a pointer to an int32 holding the event object's handle; the object is found
// from it and its parameters 1 to 4 are read as integers.
void record(int event, const std::int32_t* reference) {
  const EventObject e = EventObject::fromHandle(static_cast<Handle>(*reference));
  Raised r{event, {}, e.getobject().handle()};
  for (int n = 1; n <= 4; ++n) r.parameters.push_back(e.getparameterasinteger(n));
  raised.push_back(r);
}

}  // namespace

// The entries that events are bound to in these tests.
extern "C" std::int32_t objrtTestClick(const std::int32_t* e) { return record(event::Click, e), 0; }
// Each entry records its event under that event's own number and returns 0; the comma operator
// keeps each to one expression.
extern "C" std::int32_t objrtTestDoubleClick(const std::int32_t* e) { return record(event::DoubleClick, e), 0; }
extern "C" std::int32_t objrtTestRightClick(const std::int32_t* e) { return record(event::RightClick, e), 0; }
extern "C" std::int32_t objrtTestKeyDown(const std::int32_t* e) { return record(event::KeyDown, e), 0; }
extern "C" std::int32_t objrtTestKeyPress(const std::int32_t* e) { return record(event::KeyPress, e), 0; }
extern "C" std::int32_t objrtTestMouseMove(const std::int32_t* e) { return record(event::MouseMove, e), 0; }
extern "C" std::int32_t objrtTestRowSelect(const std::int32_t* e) { return record(event::RowSelect, e), 0; }
extern "C" std::int32_t objrtTestRowUnselect(const std::int32_t* e) { return record(event::RowUnselect, e), 0; }
// Bound through an entry callback object rather than by name, as bindAll shows.
extern "C" std::int32_t objrtTestDestroyed(const std::int32_t* e) { return record(event::Destroyed, e), 0; }

// What objrtTestAct does after recording its event (the event number is kept as 0).
std::function<void(const EventObject&)> action;
// Records under number 0, so tests count calls of this entry with of(0) whatever event it is bound
// to, then hands the same event object to action.
extern "C" std::int32_t objrtTestAct(const std::int32_t* e) {
  record(0, e);
  if (action) action(EventObject::fromHandle(static_cast<Handle>(*e)));
  return 0;
}

namespace {

// A name field as a host passes it: the name in double quotes, a NUL, then blanks up to the width.
// For "ab" and width 8 that is the 4 quoted characters, the NUL and 3 blanks; a longer name is cut
// to the width.
std::string field(const char* name, std::size_t width) {
  std::string f = std::string("\"") + name + "\"";
  f.push_back('\0');
  f.resize(width, ' ');
  return f;
}

// Two columns: codi headed Codice, 80 pixels wide, and desc headed Descrizione, 150 wide.
ControlState twoColumns(int selectionType = SelectOneRow) {
  return ControlState{{{"codi", "Codice", 80}, {"desc", "Descrizione", 150}}, selectionType};
}

// Puts the texts at indices 0, 1, 2 and so on, each with its length from strlen, so an embedded
// NUL would cut a text short.
SafeArray rowArray(std::initializer_list<const char*> texts) {
  SafeArray a(37, 0);
  int i = 0;
  for (const char* t : texts) a.putstringasvariant(i++, static_cast<std::int32_t>(std::strlen(t)), t);
  return a;
}

// Each test gets a 600 by 400 window and waits until it is exposed, so the real mouse and key
// events that tests send reach mapped widgets.
class GridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    raised.clear();
    window.resize(600, 400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  // The grid is a child of the fixture window and is deleted with it, unless a test deletes it
  // first.
  GridControl* makeGrid(int selectionType = SelectOneRow) {
    auto* grid = new GridControl(&window, twoColumns(selectionType));
    grid->setGeometry(0, 0, 500, 300);
    grid->show();
    return grid;
  }
  // Binds eight events by entry name, in 256-byte fields, and Destroyed through an entry callback
  // object made from a 255-byte field; the binding outlives the callback object, finalized right
  // after setevent, since Destroyed is still recorded later.
  void bindAll(GridControl* grid) {
    ControlSite site(grid);
    const std::pair<int, const char*> bindings[] = {
        {event::Click, "objrtTestClick"},           {event::DoubleClick, "objrtTestDoubleClick"},
        {event::RightClick, "objrtTestRightClick"}, {event::KeyDown, "objrtTestKeyDown"},
        {event::KeyPress, "objrtTestKeyPress"},     {event::MouseMove, "objrtTestMouseMove"},
        {event::RowSelect, "objrtTestRowSelect"},   {event::RowUnselect, "objrtTestRowUnselect"},
    };
    for (const auto& [number, name] : bindings) site.seteventtoentry(number, field(name, 256));
    EntryCallback destroyed = findClass<EntryCallbackClass>("entrycll")->new_(field("objrtTestDestroyed", 255));
    site.setevent(event::Destroyed, destroyed);
    destroyed.finalize();
  }
  static std::vector<Raised> of(int event) {
    std::vector<Raised> out;
    for (const Raised& r : raised) {
      if (r.event == event) out.push_back(r);
    }
    return out;
  }
  // The centre of a cell in viewport coordinates, which is where the mouse events of these tests
  // go.
  static QPoint cell(GridControl* grid, int row, int column) {
    return grid->visualRect(grid->table().index(row, column)).center();
  }

  QWidget window;
};

}  // namespace

TEST(Handles, WindowsBlocksAndStaleReferences) {
  auto* w = new QWidget;
  const Handle h = objrt_register_window(w);
  EXPECT_NE(h, 0u);
  // Registering the same widget again gives back its handle rather than a new one.
  EXPECT_EQ(objrt_register_window(w), h);
  EXPECT_EQ(widgetOf(h), w);
  delete w;
  EXPECT_EQ(widgetOf(h), nullptr);  // destroyed: a null object, never a stale pointer

  QWidget kept;
  const Handle k = objrt_register_window(&kept);
  // After its release a handle names nothing, though the widget still lives.
  objrt_release_handle(k);
  EXPECT_EQ(widgetOf(k), nullptr);
  EXPECT_NE(objrt_register_window(&kept), k);  // a handle is never issued twice

  char bytes[16] = {};
  // A block handle keeps the address and size it was registered with; blockOf gives back both.
  const Handle b = objrt_register_block(bytes, sizeof bytes);
  EXPECT_EQ(blockOf(b).data(), bytes);
  EXPECT_EQ(blockOf(b).size(), sizeof bytes);
  EXPECT_EQ(widgetOf(b), nullptr);  // a block is no window
  EXPECT_TRUE(blockOf(k).empty());  // a window is no block
  EXPECT_TRUE(blockOf(0).empty());
  EXPECT_TRUE(blockOf(12345).empty());
  // A null widget or a null block gets handle 0, the handle that names nothing.
  EXPECT_EQ(objrt_register_window(nullptr), 0u);
  EXPECT_EQ(objrt_register_block(nullptr, 4), 0u);
}

TEST(Handles, StreamReadsNoFurtherThanTheBlock) {
  char state[] = "{\"columns\":[]}XXXX";
  // Only 14 bytes are registered, so the four X bytes after the JSON lie outside the block.
  const Handle b = objrt_register_block(state, 14);
  StreamClass* streams = findClass<StreamClass>("olestm");
  EXPECT_EQ(streams->frommemory(10, b).bytes(), std::string(state, 10));
  testing::internal::CaptureStderr();
  // Asking for 1000 bytes gives just the 14 the block holds, and a message about reading beyond
  // it.
  EXPECT_EQ(streams->frommemory(1000, b).bytes(), std::string(state, 14));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("beyond the block"), std::string::npos);
  testing::internal::CaptureStderr();
  // 999 was never issued, so the stream is null and a message says so.
  EXPECT_TRUE(streams->frommemory(10, 999).isNull());
  EXPECT_NE(testing::internal::GetCapturedStderr().find("names no memory block"), std::string::npos);
}

TEST(Classes, TheFifteenAreFoundByName) {
  for (const char* name : {"olectlst", "window", "dictinry", "associtn", "comp5", "chararry", "entrycll", "color",
                           "mouse", "p2emgr", "olestm", "olesafea", "olevar", "olesup", "tooltip"}) {
    ASSERT_NE(findClass(name), nullptr) << name;
    EXPECT_EQ(findClass(name)->name(), name);
  }
  // Lookup is by exact name: a capital W finds nothing.
  EXPECT_EQ(findClass("Window"), nullptr);
  // Asking for a class under a type it is not of gives null.
  EXPECT_EQ(findClass<WindowClass>("olestm"), nullptr);
  EXPECT_EQ(initialize(2), 0);
}

TEST(ControlStates, ReadWithDefaultsAndRefusedWithAReason) {
  std::string error;
  const auto state =
      ReadControlState(R"({"columns":[{"name":"codi"},{"name":"t\u00e8","heading":"H","width":7}]})", error);
  ASSERT_TRUE(state) << error;
  ASSERT_EQ(state->columns.size(), 2u);
  EXPECT_EQ(state->columns[0].heading, "codi");
  EXPECT_EQ(state->columns[0].width, 100);
  EXPECT_EQ(state->columns[1].name, "t\xE8");  // host code page
  EXPECT_EQ(state->columns[1].width, 7);
  EXPECT_EQ(state->selectionType, SelectOneRow);

  // A fractional width is rounded to a whole pixel.
  for (const auto& [text, width] : {std::pair{"50.5", 51}, std::pair{"99.4", 99}, std::pair{"0.6", 1}}) {
    const auto w = ReadControlState(std::string(R"({"columns":[{"name":"a","width":)") + text + "}]}", error);
    ASSERT_TRUE(w) << error;
    EXPECT_EQ(w->columns[0].width, width) << text;
  }

  // Writing a state and reading it back keeps the host-page name and the heading.
  const auto again = ReadControlState(WriteControlState(*state), error);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->columns[1].name, state->columns[1].name);
  EXPECT_EQ(again->columns[1].heading, "H");

  struct Case {
    const char* text;
    const char* reason;
  };
  // Each text is refused, and the error holds the reason given beside it.
  for (const Case& c :
       {Case{"", "not JSON"}, Case{"[1]", "not a JSON object"}, Case{R"({"columns":{}})", "not an array"},
        Case{R"({"columns":[{"heading":"x"}]})", "no \"name\""},
        Case{R"({"columns":[{"name":"a","width":-1}]})", "width"}, Case{R"({"selectionType":3})", "selectionType"}}) {
    SCOPED_TRACE(c.text);
    error.clear();
    EXPECT_FALSE(ReadControlState(c.text, error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

// A fill puts each row into one safe array, cleared between rows.
TEST(Values, AClearedSafeArrayHoldsNothingAndTakesNewTexts) {
  // Bound {3, 1}: three elements, numbered 1 to 3, as the loop below reads them.
  SafeArray a = findClass<SafeArrayClass>("olesafea")->new_(12, 1, SafeArrayBound{3, 1});
  a.putstringasvariant(1, 10, "0123456789");
  a.putstringasvariant(3, 0, "");
  // After clear no element holds a value, and texts gives three empty strings, one per element.
  a.clear();
  for (std::int32_t i = 1; i <= 3; ++i) EXPECT_FALSE(a.element(i)) << i;
  EXPECT_EQ(a.texts(), std::vector<std::string>(3));
  a.putstringasvariant(2, 2, "ab");
  EXPECT_EQ(a.element(2), "ab");
  EXPECT_FALSE(a.element(1));
  a.putstringasvariant(1, 6, "abcdefgh");
  // Only 6 of "abcdefgh" were stored, so the text read from position 2 of that element, with
  // length 3, is "cde".
  a.putstringasvariant(1, 3, a.texts()[0].data() + 2);  // a text out of the element itself
  EXPECT_EQ(a.element(1), "cde");
  EXPECT_EQ(a.texts(), (std::vector<std::string>{"cde", "ab", ""}));
}

// A text as long as the one an element holds is written over it, also when it is that
// text itself or lies in another element.
TEST(Values, ATextAsLongAsTheElementsOwnReplacesIt) {
  // Bound {2, 0}: two elements, numbered 0 and 1.
  SafeArray a = findClass<SafeArrayClass>("olesafea")->new_(12, 1, SafeArrayBound{2, 0});
  a.putstringasvariant(0, 5, "abcde");
  a.putstringasvariant(1, 5, "vwxyz");
  a.putstringasvariant(0, 5, "12345");
  EXPECT_EQ(a.element(0), "12345");
  a.putstringasvariant(0, 5, a.texts()[0].data());
  EXPECT_EQ(a.element(0), "12345");
  // Copying element 1's text over element 0 leaves both holding "vwxyz".
  a.putstringasvariant(0, 5, a.texts()[1].data());
  EXPECT_EQ(a.texts(), (std::vector<std::string>{"vwxyz", "vwxyz"}));
}

TEST(Values, SafeArraysCharArraysAndDictionaries) {
  SafeArrayClass* arrays = findClass<SafeArrayClass>("olesafea");
  // 37 elements numbered 0 to 36.
  SafeArray a = arrays->new_(12, 1, SafeArrayBound{37, 0});
  ASSERT_FALSE(a.isNull());
  EXPECT_EQ(a.size(), 37);
  // Only the given length is taken: 3 of "abcdef" stores "abc".
  a.putstringasvariant(36, 3, "abcdef");
  a.putstringasvariant(37, 1, "x");  // out of bounds: nothing
  a.putstringasvariant(-1, 1, "x");
  EXPECT_EQ(a.element(36), "abc");
  EXPECT_FALSE(a.element(0));
  // These argument values give a null array, as 12 and 1 do not.
  EXPECT_TRUE(arrays->new_(8, 1, SafeArrayBound{3, 0}).isNull());
  EXPECT_TRUE(arrays->new_(12, 2, SafeArrayBound{3, 0}).isNull());
  // The last index must fit in 32 bits.
  testing::internal::CaptureStderr();
  // 37 elements from INT32_MAX - 35 would end one past INT32_MAX, so the array is refused; the
  // message names the first index, 2147483612.
  EXPECT_TRUE(arrays->new_(12, 1, SafeArrayBound{37, INT32_MAX - 35}).isNull());
  EXPECT_NE(testing::internal::GetCapturedStderr().find("from index 2147483612"), std::string::npos);
  EXPECT_TRUE(SafeArray(2, INT32_MAX).isNull());
  // 36 elements from the same start end exactly at INT32_MAX and are accepted.
  EXPECT_EQ(arrays->new_(12, 1, SafeArrayBound{36, INT32_MAX - 35}).size(), 36);

  CharArrayClass* chars = findClass<CharArrayClass>("chararry");
  // frombuffer takes just the given length; a negative length gives an empty text.
  EXPECT_EQ(chars->frombuffer(3, "abcdef").text(), "abc");
  EXPECT_EQ(chars->frombuffer(-3, "abc").text(), "");

  // atput replaces the value of a key already there, ignores key 0, and at gives 0 for a missing
  // key while atornil gives nothing.
  Dictionary d = findClass<DictionaryClass>("dictinry")->ofassociations(AssociationClass{}, 32);
  d.atput(5, 50);
  d.atput(5, 51);  // a second atput replaces
  d.atput(0, 1);   // the null reference is no key
  EXPECT_EQ(d.size(), 1u);
  EXPECT_EQ(d.at(5), 51);
  EXPECT_EQ(d.at(6), 0);
  EXPECT_FALSE(d.atornil(6));
  d.removekey(5);
  EXPECT_FALSE(d.atornil(5));
  // A dictionary made with no class is null: atput does nothing and at gives 0.
  Dictionary none;
  none.atput(5, 1);
  EXPECT_EQ(none.at(5), 0);
}

TEST_F(GridTest, RowsColumnsAndCellsFromIndexZero) {
  GridControl* grid = makeGrid();
  Domain domain = ControlSite(grid).getdomainobject();
  RowSet rows = domain.getrowset();
  ColumnSet columns = domain.getcolumnset();
  CellSet cells = domain.getcellset();
  EXPECT_EQ(columns.getcolwithname("desc"), 1);
  // Trailing blanks of a name are ignored, case is not, and a missing name gives -1.
  EXPECT_EQ(columns.getcolwithname("desc   "), 1);
  EXPECT_EQ(columns.getcolwithname("Desc"), -1);

  // The third text lies beyond the two columns and is dropped; append gives the new row's index.
  EXPECT_EQ(rows.append(rowArray({"A", "first", "beyond the columns"})), 0);
  EXPECT_EQ(rows.append(rowArray({"C"})), 1);
  // add inserts at the given row and shifts the later ones: B goes to 1 and C to 2. An index below
  // 0 inserts first, one past the end appends, leaving 0, A, B, C, Z.
  EXPECT_EQ(rows.add(1, rowArray({"B", "between"})), 1);
  EXPECT_EQ(rows.add(-5, rowArray({"0"})), 0);      // before the first
  EXPECT_EQ(rows.add(100000, rowArray({"Z"})), 4);  // after the last
  EXPECT_EQ(rows.rowCount(), 5);
  const char* codes[] = {"0", "A", "B", "C", "Z"};
  for (int r = 0; r < 5; ++r) EXPECT_EQ(cells.getitem(r, 0).getvalue(), codes[r]);
  // Row 3 is C, whose array had only one element, so its second cell is empty.
  EXPECT_EQ(cells.getitem(3, 1).getvalue(), "");  // an empty element

  rows.getitem(3).setvalue(rowArray({"c", "changed"}));
  EXPECT_EQ(cells.getitem(3, 1).getvalue(), "changed");
  rows.getitem(99).setvalue(rowArray({"x"}));  // no such row: nothing

  Cell cell = cells.getitem(2, 1);
  cell.setvalue(CharArray("caf\xE9 bar      "));  // 8-bit text kept as given
  EXPECT_EQ(cell.getvalue(), "caf\xE9 bar      ");
  // The cell keeps the host bytes; the display role converts them, so 0xE9 shows as é.
  EXPECT_EQ(grid->table().data(grid->table().index(2, 1), Qt::DisplayRole).toString(),
            QString::fromUtf8("café bar      "));
  cell.setbackcolor(0x0000AA00);
  cell.setforecolor(0x000000FF);  // OLE colours are 0x00BBGGRR
  EXPECT_EQ(grid->table().cellBackColor(2, 1), QColor(0, 0xAA, 0));
  EXPECT_EQ(grid->table().cellForeColor(2, 1), QColor(0xFF, 0, 0));
  // A cell never given a colour has none, rather than a default colour.
  EXPECT_FALSE(grid->table().cellBackColor(2, 0));
  EXPECT_TRUE(cells.getitem(9, 9).isNull());
  cells.getitem(9, 9).setvalue("x");  // outside: nothing
  // The parent of a cell is the window holding the grid.
  EXPECT_EQ(cell.getparent().widget(), &window);

  // After reset the rows are gone and indices start again from 0.
  rows.reset();
  EXPECT_EQ(rows.rowCount(), 0);
  EXPECT_EQ(rows.append(rowArray({"one"})), 0);
}

TEST_F(GridTest, SelectionCurrentRowAndCopy) {
  GridControl* grid = makeGrid();
  bindAll(grid);
  Domain domain = ControlSite(grid).getdomainobject();
  RowSet rows = domain.getrowset();
  for (const char* c : {"A", "B", "C", "D"}) rows.append(rowArray({c, "text"}));

  // Each call takes first and last row and then 1 to select or 0 to unselect. Under SelectOneRow
  // only the first row of the range is selected, and it becomes the current row.
  rows.selectrange(1, 3, 1);  // one row at a time: the first of the range
  EXPECT_EQ(rows.selectedRows(), std::vector<std::int32_t>{1});
  EXPECT_EQ(rows.currentRow(), 1);
  rows.setselecttype(SelectRows);
  rows.selectrange(0, 2, 1);
  EXPECT_EQ(rows.selectedRows(), (std::vector<std::int32_t>{0, 1, 2}));
  rows.selectrange(1, 1, 0);
  EXPECT_EQ(rows.selectedRows(), (std::vector<std::int32_t>{0, 2}));
  // The last row asked for is cut to row 3, the last there is.
  rows.selectrange(2, 99, 1);  // clipped to the rows there are
  EXPECT_EQ(rows.selectedRows(), (std::vector<std::int32_t>{0, 2, 3}));
  // Each selected row is its cells joined by tabs and ended by CR LF, the last row too.
  EXPECT_EQ(domain.SelectedRowsText(), "A\ttext\r\nC\ttext\r\nD\ttext\r\n");
  domain.copy();
  EXPECT_EQ(QApplication::clipboard()->text(), "A\ttext\r\nC\ttext\r\nD\ttext\r\n");
  EXPECT_TRUE(raised.empty());  // selection by message raises no event

  // A reset of the domain clears the rows and restores SelectOneRow, the type the grid was made
  // with, but keeps the columns.
  domain.reset();
  EXPECT_EQ(rows.rowCount(), 0);
  EXPECT_EQ(rows.selectType(), SelectOneRow);
  EXPECT_EQ(domain.getcolumnset().columnCount(), 2);
}

TEST_F(GridTest, NullObjectsDoNothing) {
  GridControl* grid = makeGrid();
  Domain domain = ControlSite(grid).getdomainobject();
  RowSet rows = domain.getrowset();
  CellSet cells = domain.getcellset();
  rows.append(rowArray({"A"}));
  Cell cell = cells.getitem(0, 0);
  delete grid;
  // Every object taken from the grid turns null once it is deleted, and its calls do nothing:
  // appends give -1, counts give 0 and values give empty texts.
  EXPECT_TRUE(domain.isNull());
  EXPECT_EQ(rows.append(rowArray({"B"})), -1);
  EXPECT_EQ(rows.rowCount(), 0);
  EXPECT_TRUE(cell.isNull());
  EXPECT_EQ(cell.getvalue(), "");
  cell.setvalue("x");
  rows.selectrange(0, 0, 1);
  EXPECT_EQ(domain.getcolumnset().getcolwithname("codi"), -1);
  EXPECT_TRUE(domain.getcurcell().isNull());
  std::int32_t x = 1, y = 2, w = 3, h = 4;
  // A null site leaves the four out arguments as they were: 1 + 2 + 3 + 4 = 10.
  ControlSite().getrectangle(x, y, w, h);
  EXPECT_EQ(x + y + w + h, 10);
  EXPECT_EQ(ControlSite::fromHandle(0).control(), nullptr);
  // The class name of a null window is 256 blanks, whatever size is asked for.
  EXPECT_TRUE(Window().classname().getvaluewithsize(8) == std::string(256, ' '));
}

TEST_F(GridTest, ControlsFromAClassNameOrASavedState) {
  ControlSiteClass* sites = findClass<ControlSiteClass>("olectlst");
  // Registered as Test.Grid, it is found below as test.grid padded with blanks to 255, so lookup
  // ignores case and trailing blanks.
  RegisterControlClass("Test.Grid", twoColumns(SelectRows));
  std::string name = "test.grid";
  name.resize(255, ' ');
  ControlSite byName = sites->new_(Window(&window), CharArray(name));
  ASSERT_FALSE(byName.isNull());
  EXPECT_EQ(byName.getdomainobject().getcolumnset().getcolwithname("desc"), 1);
  EXPECT_EQ(byName.getdomainobject().getrowset().selectType(), SelectRows);
  EXPECT_EQ(byName.control()->parentWidget(), &window);
  // A site made by class name stays hidden until show is sent.
  EXPECT_FALSE(byName.control()->isVisible());  // until "show"
  byName.show();
  EXPECT_TRUE(byName.control()->isVisible());
  byName.setrectangle(3, 4, 200, 100);
  std::int32_t x = 0, y = 0, w = 0, h = 0;
  byName.getrectangle(x, y, w, h);
  EXPECT_EQ(QRect(x, y, w, h), QRect(3, 4, 200, 100));
  EXPECT_EQ(byName.getcontrolwindow().widget(), byName.control());
  // The active view of the site's document is the window the site was made in.
  EXPECT_EQ(byName.getoledocument().getactiveview().widget(), &window);
  EXPECT_EQ(ControlSite::fromHandle(byName.handle()).control(), byName.control());

  ASSERT_FALSE(sites->new_(Window(&window), CharArray(kGridClassName)).isNull());
  testing::internal::CaptureStderr();
  EXPECT_TRUE(sites->new_(Window(&window), CharArray("Nothing.Here")).isNull());
  // A null window or a null stream gives a null site.
  EXPECT_TRUE(sites->new_(Window(), CharArray(kGridClassName)).isNull());
  EXPECT_TRUE(sites->fromstream(Window(&window), Stream()).isNull());
  // An unreadable stream still gives a site, whose grid has no columns, and a message that the
  // state cannot be read.
  ControlSite empty = sites->fromstream(Window(&window), Stream("not json"));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("no control class is named \"Nothing.Here\""), std::string::npos) << err;
  EXPECT_NE(err.find("cannot be read"), std::string::npos) << err;
  ASSERT_FALSE(empty.isNull());
  EXPECT_EQ(empty.getdomainobject().getcolumnset().columnCount(), 0);
}

// A saved state of 200,000 columns (a host's wide table): every column with its name and
// width, looked up by name, the first of two alike winning; the grid resets to it.
TEST_F(GridTest, ASavedStateOfTwoHundredThousandColumns) {
  constexpr int kColumns = 200000;
  ControlState wide;
  for (int i = 0; i < kColumns; ++i) {
    // Widths cycle through 40 to 89: column i is 40 + i % 50 wide.
    wide.columns.push_back(ColumnInfo{"c" + std::to_string(i), QString("C%1").arg(i), 40 + i % 50});
  }
  wide.columns.back().name = "c7";  // the same name as column 7
  ControlSite site =
      findClass<ControlSiteClass>("olectlst")->fromstream(Window(&window), Stream(WriteControlState(wide)));
  ASSERT_FALSE(site.isNull());
  site.show();
  site.setrectangle(0, 0, 500, 300);
  GridControl* grid = site.control();
  ColumnSet columns = site.getdomainobject().getcolumnset();
  ASSERT_EQ(columns.columnCount(), kColumns);
  for (const int i : {0, 1, 7, 99999, kColumns - 2}) {
    // The last column is renamed c7, but getcolwithname still gives 7: the first column of a name
    // wins.
    EXPECT_EQ(columns.getcolwithname("c" + std::to_string(i)), i);
    EXPECT_EQ(grid->columnWidth(i), 40 + i % 50) << i;
    EXPECT_EQ(grid->table().headerData(i, Qt::Horizontal, Qt::DisplayRole).toString(), QString("C%1").arg(i));
  }
  EXPECT_EQ(grid->columnWidth(kColumns - 1), 40 + (kColumns - 1) % 50);
  EXPECT_EQ(columns.getcolwithname("c" + std::to_string(kColumns - 1)), -1);  // renamed
  EXPECT_EQ(columns.getcolwithname("c7   "), 7);

  RowSet rows = site.getdomainobject().getrowset();
  // A two-element row fills the first two columns only; all the others are empty.
  rows.append(rowArray({"first", "second"}));
  CellSet cells = site.getdomainobject().getcellset();
  EXPECT_EQ(cells.getitem(0, kColumns - 2).getvalue(), "");
  cells.getitem(0, kColumns - 2).setvalue("far");
  EXPECT_EQ(cells.getitem(0, kColumns - 2).getvalue(), "far");
  EXPECT_EQ(cells.getitem(0, 1).getvalue(), "second");
  EXPECT_EQ(cells.getitem(0, 2).getvalue(), "");
  grid->setColumnWidth(5, 300);
  // The reset restores the saved widths: column 5 goes back from 300 to 40 + 5 = 45.
  site.getdomainobject().reset();
  EXPECT_EQ(rows.rowCount(), 0);
  EXPECT_EQ(grid->columnWidth(5), 45);
  EXPECT_EQ(columns.getcolwithname("c99999"), 99999);
}

// A fill's rows reach the view at once when its batch ends; any other change of the table
// in between tells the view of them first. The arrays keep their texts.
TEST_F(GridTest, RowsAppendedInABatchReachTheViewTogether) {
  GridControl* grid = makeGrid();
  RowSet rows = ControlSite(grid).getdomainobject().getrowset();
  CellSet cells = ControlSite(grid).getdomainobject().getcellset();
  int inserted = 0;
  // Counts the view's insert notices: the whole batch must arrive as one.
  QObject::connect(&grid->table(), &QAbstractItemModel::rowsInserted, [&] { ++inserted; });
  SafeArray kept = rowArray({"kept", "by the host"});
  {
    RowSet::AppendBatch batch(rows);
    EXPECT_EQ(rows.append(rowArray({"A", "first"})), 0);
    EXPECT_EQ(rows.append(kept), 1);
    EXPECT_EQ(rows.append(rowArray({"C"})), 2);
    EXPECT_EQ(rows.rowCount(), 3);
    // The row set already holds the three rows while the view's model still reports none.
    EXPECT_EQ(grid->model()->rowCount(), 0);  // the view is told later
    EXPECT_EQ(cells.getitem(1, 1).getvalue(), "by the host");
    EXPECT_EQ(inserted, 0);
  }
  EXPECT_EQ(inserted, 1);
  EXPECT_EQ(grid->model()->rowCount(), 3);
  EXPECT_EQ(grid->model()->data(grid->model()->index(2, 0)).toString(), "C");
  // Appending did not take the texts out of the array passed in.
  EXPECT_EQ(kept.element(1), "by the host");  // a shared array keeps its texts

  {
    RowSet::AppendBatch batch(rows);
    rows.append(rowArray({"D"}));
    // Changing a cell while a batch is open first tells the view of the pending rows, so it sees
    // 4; E follows at the end of the batch, making 5.
    cells.getitem(3, 1).setvalue("set");  // tells the view of row 3 first
    EXPECT_EQ(grid->model()->rowCount(), 4);
    rows.append(rowArray({"E"}));
  }
  EXPECT_EQ(grid->model()->rowCount(), 5);
  EXPECT_EQ(cells.getitem(3, 1).getvalue(), "set");
  {
    RowSet::AppendBatch batch(rows);
    rows.append(rowArray({"F"}));
    // A reset inside a batch drops the pending row too, and the end of the batch adds nothing.
    rows.reset();
  }
  EXPECT_EQ(grid->model()->rowCount(), 0);
  EXPECT_EQ(rows.rowCount(), 0);
}

TEST(Windows, ClassNamesAncestorsAndPanes) {
  QMainWindow main;
  auto* area = new QMdiArea;
  main.setCentralWidget(area);
  auto* sub = new QMdiSubWindow;
  area->addSubWindow(sub);
  auto* plain = new QWidget(&main);
  main.show();
  // getvaluewithsize gives a 256-character blank-filled field holding at most the asked number of
  // characters of the class name; the first 10 are kept here.
  const auto kind = [](QWidget* w) { return Window(w).classname().getvaluewithsize(20).substr(0, 10); };
  EXPECT_EQ(kind(sub), "mdichild  ");
  EXPECT_EQ(kind(area), "mdiclient ");
  EXPECT_EQ(kind(&main), "mainwindow");
  EXPECT_EQ(kind(plain), "window    ");
  EXPECT_EQ(Window(sub).classname().getvaluewithsize(3), "mdi" + std::string(253, ' '));
  // A subwindow's ancestor is the MDI area itself, and the area's is the main window; the main
  // window has none.
  EXPECT_EQ(Window(sub).getancestor().widget(), area);
  EXPECT_EQ(Window(sub).getancestor().getancestor().widget(), &main);
  EXPECT_TRUE(Window(&main).getancestor().isNull());

  Window child(sub);
  // A subwindow without content gets an empty content widget, and the pane is made inside it;
  // asking again gives the same pane.
  Pane pane = child.defineclientpane(child);
  ASSERT_FALSE(pane.isNull());
  ASSERT_NE(sub->widget(), nullptr);  // an empty content widget, the pane inside it
  EXPECT_EQ(pane.widget()->parentWidget(), sub->widget());
  EXPECT_EQ(child.defineclientpane(child).widget(), pane.widget());  // one pane per window
  std::int32_t x = 7, y = 9;
  pane.scalexyup(x, y);
  EXPECT_EQ(x, 7);  // device pixel ratio 1
  pane.setrectangle(1, 2, 30, 40);
  EXPECT_EQ(pane.widget()->geometry(), QRect(1, 2, 30, 40));

  // An MDI child with content of its own: the pane lies inside the content.
  auto* content = new QWidget;
  // addSubWindow wraps the content in a new subwindow, and the pane goes into that content.
  QMdiSubWindow* withContent = area->addSubWindow(content);
  withContent->show();
  QWidget* inContent = Window(withContent).defineclientpane(Window(withContent)).widget();
  EXPECT_EQ(inContent->parentWidget(), content);
  delete inContent;  // a pane that is gone is made anew
  QWidget* again = Window(withContent).defineclientpane(Window(withContent)).widget();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->parentWidget(), content);

  Pane inPlain = Window(plain).defineclientpane(Window(plain));
  plain->resize(120, 80);
  EXPECT_EQ(inPlain.widget()->geometry(), QRect(0, 0, 120, 80));  // fills until placed

  EXPECT_FALSE(Window(plain).iscontainer());
  // makeolecontainer turns on what iscontainer reports.
  Window(plain).makeolecontainer();
  EXPECT_TRUE(Window(plain).iscontainer());

  testing::internal::CaptureStderr();
  // 4242 was never issued, so no window and a message naming it.
  EXPECT_TRUE(findClass<WindowClass>("window")->fromhandle(4242).isNull());
  EXPECT_NE(testing::internal::GetCapturedStderr().find("4242 names no window"), std::string::npos);
  // A handle issued for the widget gives back that widget.
  EXPECT_EQ(findClass<WindowClass>("window")->fromhandle(objrt_register_window(plain)).widget(), plain);
}

TEST_F(GridTest, RealInputRaisesTheNumberedEvents) {
  GridControl* grid = makeGrid();
  bindAll(grid);
  for (const char* c : {"A", "B", "C"}) ControlSite(grid).getdomainobject().getrowset().append(rowArray({c, "t"}));
  const Handle site = ControlSite(grid).handle();

  // A shift-click on row 2, column 1 raises one Click, carrying 2 and 1 as its second and third
  // parameters, and one RowSelect for row 2.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier, cell(grid, 2, 1));
  ASSERT_EQ(of(event::Click).size(), 1u);
  EXPECT_EQ(of(event::Click)[0].parameters, (std::vector<std::int32_t>{1, 2, 1, 0}));
  EXPECT_EQ(of(event::Click)[0].site, site);
  ASSERT_EQ(of(event::RowSelect).size(), 1u);
  EXPECT_EQ(of(event::RowSelect)[0].parameters[0], 2);

  raised.clear();
  QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, cell(grid, 0, 0));
  ASSERT_EQ(of(event::RightClick).size(), 1u);
  EXPECT_EQ(of(event::RightClick)[0].parameters[1], 0);
  EXPECT_TRUE(of(event::Click).empty());
  // The right button does not select: row 2 stays, no row event.
  EXPECT_TRUE(of(event::RowUnselect).empty());
  EXPECT_TRUE(of(event::RowSelect).empty());
  // The right click left the selection made by the left click.
  EXPECT_EQ(grid->selectedRowNumbers(), std::vector<int>{2});

  raised.clear();
  // Three pixels above the viewport's bottom edge lies below the three rows, so the Click carries
  // -1 as row and as column.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(10, grid->viewport()->height() - 3));
  ASSERT_EQ(of(event::Click).size(), 1u);
  EXPECT_EQ(of(event::Click)[0].parameters[1], -1);
  EXPECT_EQ(of(event::Click)[0].parameters[2], -1);

  raised.clear();
  QTest::mouseMove(grid->viewport(), QPoint(30, 12));
  ASSERT_FALSE(of(event::MouseMove).empty());
  // A mouse move carries the viewport position as its third and fourth parameters.
  EXPECT_EQ(of(event::MouseMove).back().parameters[2], 30);
  EXPECT_EQ(of(event::MouseMove).back().parameters[3], 12);

  raised.clear();
  // Each key-down carries its key code and shift state: Ctrl+F5 gives Ctrl (17, 2) then F5 (116,
  // 2). Q gives ('Q', 0) and KeyPress 'q'. Ctrl+E gives Ctrl again, ('E', 2) and KeyPress 5, the
  // control character of E ('E' is 69, 69 - 64 = 5). F5 types nothing, so only two KeyPress
  // events.
  QTest::keyClick(grid, Qt::Key_F5, Qt::ControlModifier);
  QTest::keyClick(grid, Qt::Key_Q);
  QTest::keyClick(grid, Qt::Key_E, Qt::ControlModifier);
  // The Ctrl key itself goes down too (17), as on Windows.
  std::vector<std::vector<std::int32_t>> keys;
  for (const Raised& r : of(event::KeyDown)) keys.push_back({r.parameters[0], r.parameters[1]});
  EXPECT_EQ(keys, (std::vector<std::vector<std::int32_t>>{{17, 2}, {116, 2}, {'Q', 0}, {17, 2}, {'E', 2}}));
  ASSERT_EQ(of(event::KeyPress).size(), 2u);
  EXPECT_EQ(of(event::KeyPress)[0].parameters[0], 'q');
  EXPECT_EQ(of(event::KeyPress)[1].parameters[0], 5);

  raised.clear();
  const Handle before = site;
  // Deleting the grid raises Destroyed with its site's handle, which afterwards gives no control.
  delete grid;
  ASSERT_EQ(of(event::Destroyed).size(), 1u);
  EXPECT_EQ(of(event::Destroyed)[0].site, before);
  EXPECT_EQ(ControlSite::fromHandle(before).control(), nullptr);
}

TEST_F(GridTest, AnEntryThatCannotBeFoundBindsNothing) {
  GridControl* grid = makeGrid();
  testing::internal::CaptureStderr();
  // One name exported by no loaded code and one that is no valid name: both are refused with their
  // own message, and nothing is bound.
  ControlSite(grid).seteventtoentry(event::Click, field("noSuchEntryAnywhere", 256));
  ControlSite(grid).seteventtoentry(event::Click, field("bad name!", 256));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("\"noSuchEntryAnywhere\" not found"), std::string::npos) << err;
  EXPECT_NE(err.find("not a valid name"), std::string::npos) << err;
  EXPECT_FALSE(grid->isBound(event::Click));
  // Symbols of the libraries the binding object loads are no entries of its own.
  for (const char* name : {"printf", "dlopen"}) {
    testing::internal::CaptureStderr();
    ControlSite(grid).seteventtoentry(event::Click, field(name, 256));
    EXPECT_NE(testing::internal::GetCapturedStderr().find(std::string("\"") + name + "\" not found"),
              std::string::npos);
    EXPECT_FALSE(grid->isBound(event::Click)) << name;
  }
  // A name without quotes, followed by blanks, is found all the same.
  ControlSite(grid).seteventtoentry(event::Click, "objrtTestClick   ");  // without quotes
  EXPECT_TRUE(grid->isBound(event::Click));
}

TEST(UserEvents, PostedToTheWindowOfTheHandle) {
  struct Receiver : QWidget {
    std::vector<std::pair<std::int32_t, std::uint16_t>> got;
    bool event(QEvent* e) override {
      if (e->type() == objrt_user_event_type()) {
        const auto* u = static_cast<UserEvent*>(e);
        got.emplace_back(u->tag(), u->code());
        return true;
      }
      return QWidget::event(e);
    }
  } receiver;
  EntryCallbackClass* calls = findClass<EntryCallbackClass>("entrycll");
  const Handle h = objrt_register_window(&receiver);
  // Only a posting with a registered window is delivered, with its tag and code; handle 0 and the
  // never issued 98765 are dropped.
  calls->postp2event(-7, h, 51026);
  calls->postp2event(1, 0, 1);  // no window: nothing
  calls->postp2event(1, 98765, 1);
  // Delivers the posted events now, so the receiver's list can be checked at once.
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(receiver.got, (std::vector<std::pair<std::int32_t, std::uint16_t>>{{-7, 51026}}));
}

// An entry bound to any event may destroy the grid, or the window holding it; the
// handler that raised the event then touches neither.
TEST_F(GridTest, AnEntryMayDestroyTheGridOrItsWindowDuringAnyEvent) {
  struct Case {
    const char* what;
    std::int32_t event;
    std::function<void(GridControl*)> input;
  };
  // Only the event that raises the entry goes to the grid: nothing is sent to it after.
  const auto click = [](Qt::MouseButton b) {
    return [b](GridControl* g) { QTest::mouseClick(g->viewport(), b, {}, cell(g, 1, 0)); };
  };
  const auto press = [](GridControl* g) { QTest::mousePress(g->viewport(), Qt::LeftButton, {}, cell(g, 2, 0)); };
  const auto key = [](Qt::Key k) { return [k](GridControl* g) { QTest::keyPress(g, k); }; };
  // The "row unselected" case uses the same press as the one that selects: it unselects row 0,
  // selected beforehand.
  const Case cases[] = {
      {"mouse move", event::MouseMove, [](GridControl* g) { QTest::mouseMove(g->viewport(), cell(g, 1, 1)); }},
      {"click", event::Click, click(Qt::LeftButton)},
      {"click on a heading", event::Click,
       [](GridControl* g) { QTest::mouseClick(g->horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(10, 5)); }},
      {"right click", event::RightClick, click(Qt::RightButton)},
      {"double click", event::DoubleClick,
       [](GridControl* g) {
         QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell(g, 1, 0));
         QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cell(g, 1, 0));
       }},
      {"key down", event::KeyDown, key(Qt::Key_F5)},
      {"key press", event::KeyPress, key(Qt::Key_Q)},
      {"row selected by a press", event::RowSelect, press},
      {"row selected by a key", event::RowSelect, key(Qt::Key_Down)},
      {"row unselected", event::RowUnselect, press},
  };
  // Each case runs twice: the entry deletes the grid, then the host window holding it.
  for (const bool window : {false, true}) {
    for (const Case& k : cases) {
      SCOPED_TRACE(std::string(k.what) + (window ? ", the window destroyed" : ", the grid destroyed"));
      // Held by QPointer, so the delete at the end of the loop does nothing when the entry has
      // already deleted the host.
      QPointer<QWidget> host = new QWidget(&this->window);
      host->setGeometry(0, 0, 600, 400);
      host->show();
      auto* grid = new GridControl(host.data(), twoColumns());
      grid->setGeometry(0, 0, 500, 300);
      grid->show();
      for (const char* c : {"A", "B", "C"}) ControlSite(grid).getdomainobject().getrowset().append(rowArray({c, "t"}));
      // Row 0 is selected first, so a press on row 2 unselects it and raises RowUnselect.
      grid->selectRows(0, 0, true);
      QPointer<QWidget> gone = window ? host.data() : static_cast<QWidget*>(grid);
      // Bound to the event under test only, so the deletion happens inside that event's handler.
      action = [gone](const EventObject&) { delete gone.data(); };
      ControlSite(grid).seteventtoentry(k.event, field("objrtTestAct", 256));
      QPointer<GridControl> watched(grid);
      k.input(grid);
      // The grid must be gone, whether it was deleted itself or with its host.
      EXPECT_TRUE(watched.isNull());
      delete host.data();
    }
  }
  action = nullptr;
}

// Selections made by messages raise no row event, even from an entry called out from
// the user's input.
TEST_F(GridTest, SelectionsByMessagesInsideAnEntryRaiseNoRowEvent) {
  struct Case {
    const char* what;
    std::int32_t event;
    std::function<void(const EventObject&)> messages;
  };
  const Case cases[] = {
      {"the first row selected from a click", event::Click,
       [](const EventObject& e) { e.getobject().getdomainobject().getrowset().selectrange(0, 0, 1); }},
      {"every row copied from a row selection", event::RowSelect,
       [](const EventObject& e) {
         RowSet rows = e.getobject().getdomainobject().getrowset();
         rows.setselecttype(SelectRows);
         rows.selectrange(0, rows.rowCount() - 1, 1);
         e.getobject().getdomainobject().copy();
         rows.setselecttype(SelectOneRow);
         rows.selectrange(1, 1, 1);
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Each case gets its own grid, deleted at the end, so bindings and selections do not carry
    // over.
    GridControl* grid = makeGrid();
    bindAll(grid);
    for (const char* c : {"A", "B", "C", "D"})
      ControlSite(grid).getdomainobject().getrowset().append(rowArray({c, "t"}));
    action = k.messages;
    // Replaces the bindAll binding of this event, so when it is RowSelect no RowSelect is
    // recorded: the entry records under 0.
    ControlSite(grid).seteventtoentry(k.event, field("objrtTestAct", 256));
    raised.clear();
    // A left click on row 2 selects it and calls the entry once.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell(grid, 2, 0));
    EXPECT_EQ(of(0).size(), 1u);  // the entry, once
    EXPECT_TRUE(of(event::RowUnselect).empty());
    const auto selected = of(event::RowSelect);
    // For the Click case the click's own RowSelect of row 2 is the only one: the entry's selection
    // of row 0 raised none and unselected nothing.
    if (k.event != event::RowSelect) {
      ASSERT_EQ(selected.size(), 1u);
      EXPECT_EQ(selected[0].parameters[0], 2);
    }
    delete grid;
  }
  action = nullptr;
}

// Rectangles whose sums pass the largest integer are clamped to what a widget can have.
TEST_F(GridTest, RectanglesBeyondTheIntegerRangeAreClamped) {
  GridControl* grid = makeGrid();
  // The pane gets the same rectangles, so both paths clamp alike.
  Pane pane = Window(&window).defineclientpane(Window(&window));
  struct Case {
    std::int32_t x, y, w, h;
    QRect expected;
  };
  // Values past the integer range become QWIDGETSIZE_MAX; INT_MIN becomes -QWIDGETSIZE_MAX; a
  // negative width becomes 0.
  const Case cases[] = {
      {INT_MAX, INT_MAX, INT_MAX, INT_MAX, QRect(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)},
      {10, 20, INT_MAX - 5, 100, QRect(10, 20, QWIDGETSIZE_MAX, 100)},
      {INT_MIN, -5, -7, 30, QRect(-QWIDGETSIZE_MAX, -5, 0, 30)},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.x << "," << k.y << " " << k.w << "x" << k.h);
    ControlSite(grid).setrectangle(k.x, k.y, k.w, k.h);
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    ControlSite(grid).getrectangle(x, y, w, h);
    EXPECT_EQ(QRect(x, y, w, h), k.expected);
    pane.setrectangle(k.x, k.y, k.w, k.h);
    EXPECT_EQ(pane.widget()->geometry(), k.expected);
  }
  delete pane.widget();
}

// A safe array whose elements end at the largest index fills the row as far as it goes.
TEST_F(GridTest, ARowFromAnArrayEndingAtTheLargestIndex) {
  GridControl* grid = makeGrid();
  RowSet rows = ControlSite(grid).getdomainobject().getrowset();
  // Bound {1, INT32_MAX}: one element, at the largest index.
  SafeArray last = findClass<SafeArrayClass>("olesafea")->new_(12, 1, SafeArrayBound{1, INT32_MAX});
  last.putstringasvariant(INT32_MAX, 1, "Z");
  EXPECT_EQ(rows.append(last), 0);
  rows.getitem(0).setvalue(last);
  EXPECT_EQ(rows.add(0, last), 0);
  // Append, setvalue and add all give the row "Z" in its first column; with no further element the
  // second column stays empty.
  EXPECT_EQ(grid->table().cellText(0, 0), "Z");
  EXPECT_EQ(grid->table().cellText(0, 1), "");
  delete grid;
}

namespace {

// A table view that gives the options it paints its cells with.
class TableView : public QTableView {
 public:
  using QTableView::initViewItemOption;
};

// The clip a caller has set on the painter the table is drawn into: none (the view paints
// itself), a strip 40 pixels wide across a selected cell, a region of two rectangles, an
// ellipse.
enum class CallerClip { None, Strip, TwoRectangles, Ellipse };

// A table of cells of every kind the grid shows, and some it does not, drawn by the
// style's own item painter or by the grid's cell painter.
QImage DrawnTable(bool cellPainter, bool wrap, bool enabled, CallerClip clip) {
  // Four rows by six columns, with texts that fit, are elided, wrap, hold tabs, newlines or
  // blanks, or are empty.
  QStandardItemModel model(4, 6);
  const char* texts[4][6] = {{"00000042", "Manutenzione caldaia", "", "1.234,56", "Perch\u00e9 n\u00e9", "x"},
                             {"00000043", "Una descrizione lunga che non entra nella cella",
                              "Parola_senza_spazi_che_non_entra_mai", " ", "12/03/24", "Cliente"},
                             {"00000044", "desc", "A", "0,00", "Disdetto dal cliente", "12:30:00:00"},
                             {"", "due righe\nin una cella", "tab\tinside", "   .   ", "Proprietario", "Z"}};
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 6; ++c) model.setItem(r, c, new QStandardItem(QString::fromUtf8(texts[r][c])));
  }
  model.item(0, 3)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  model.item(2, 3)->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
  model.item(2, 1)->setBackground(QColor(0x00, 0xAA, 0x00));
  model.item(2, 1)->setForeground(QColor(0xFF, 0xFF, 0xFF));
  TableView view;
  // The table drawn by CellPainter and the one drawn by the view's default delegate differ only
  // here.
  if (cellPainter) view.setItemDelegate(new objrt::CellPainter(&view));
  view.setModel(&model);
  view.setWordWrap(wrap);
  view.resize(700, 220);
  view.setColumnWidth(1, 180);
  view.setColumnWidth(2, 90);
  view.setSelectionBehavior(QAbstractItemView::SelectRows);
  // Row 1 is selected and cell (3, 4) is current, so both the selected and the focus look are
  // drawn.
  view.selectRow(1);
  view.setCurrentIndex(model.index(3, 4));
  view.setEnabled(enabled);
  view.show();
  view.setFocus();
  // Without a clip the view paints itself and the grab is compared.
  if (clip == CallerClip::None) return view.grab().toImage();
  // Every cell drawn through the view's delegate, with the options the view gives it, into
  // a painter that the caller has clipped.
  const qreal ratio = view.devicePixelRatioF();
  QImage image(view.viewport()->size() * ratio, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::white);
  QPainter painter(&image);
  if (clip == CallerClip::Strip) painter.setClipRect(QRect(120, 0, 40, image.height()));
  if (clip == CallerClip::TwoRectangles) painter.setClipRegion(QRegion(60, 20, 40, 100) + QRegion(260, 40, 120, 25));
  if (clip == CallerClip::Ellipse) {
    QPainterPath ellipse;
    // The ellipse lies on half-pixel coordinates, so its edge passes through pixels rather than
    // along their borders.
    ellipse.addEllipse(QRectF(150.5, 10.5, 300, 120));
    painter.setClipPath(ellipse);
  }
  for (int r = 0; r < model.rowCount(); ++r) {
    for (int c = 0; c < model.columnCount(); ++c) {
      const QModelIndex index = model.index(r, c);
      QStyleOptionViewItem option;
      // The options are built as the view builds them, then given each cell's rectangle, selection
      // and focus.
      view.initViewItemOption(&option);
      option.rect = view.visualRect(index);
      if (view.selectionModel()->isSelected(index)) option.state |= QStyle::State_Selected;
      if (index == view.currentIndex()) option.state |= QStyle::State_HasFocus;
      view.itemDelegate()->paint(&painter, option, index);
    }
  }
  return image;
}

}  // namespace

// The grid's cell painter draws every cell exactly as the style would: the same pixels,
// for short and long texts, elided, wrapped and empty ones, aligned, coloured, selected,
// the current cell, with and without word wrap, in an enabled and a disabled view, and
// inside a clip that the caller has set on the painter.
TEST(CellPainter, DrawsEveryCellAsTheStyleDoes) {
  struct Case {
    bool wrap, enabled;
    CallerClip clip;
  };
  const Case cases[] = {{true, true, CallerClip::None},           {true, false, CallerClip::None},
                        {false, true, CallerClip::None},          {false, false, CallerClip::None},
                        {false, true, CallerClip::Strip},         {false, false, CallerClip::Strip},
                        {false, true, CallerClip::TwoRectangles}, {true, true, CallerClip::Ellipse}};
  for (const Case& c : cases) {
    // The same table drawn both ways, compared pixel for pixel in each case.
    const QImage style = DrawnTable(false, c.wrap, c.enabled, c.clip);
    const QImage ours = DrawnTable(true, c.wrap, c.enabled, c.clip);
    ASSERT_EQ(ours.size(), style.size());
    EXPECT_TRUE(ours == style) << "wrap " << c.wrap << ", enabled " << c.enabled << ", clip "
                               << static_cast<int>(c.clip);
  }
}

// Rows appended in batches share blocks of memory that the next fill takes again: every
// row keeps its own texts across blocks, with a row longer than a block, after a cell of
// one is changed, and in a second fill of other texts after the rows are removed.
TEST(GridModelRows, BatchesOfRowsKeepTheirTextsFillAfterFill) {
  objrt::GridModel model;
  model.setColumns({{"a", "A"}, {"b", "B"}, {"c", "C"}});
  const auto fill = [&model](int rows, char letter) {
    model.clear();
    model.openAppendBatch();
    for (int r = 0; r < rows; ++r) {
      // Rows are 100 to 399 bytes long, so row 4 is 104, but row 7 is 300 KiB, longer than a
      // block.
      const std::size_t length = r == 7 ? 300 * 1024 : static_cast<std::size_t>(100 + r % 300);
      // Every third row has an empty third cell.
      model.appendRow({std::to_string(r), std::string(length, letter), r % 3 == 0 ? "" : "x"});
    }
    model.closeAppendBatch();
  };
  const auto check = [&model](int rows, char letter) {
    ASSERT_EQ(model.rows(), rows);
    for (int r = 0; r < rows; ++r) {
      const std::size_t length = r == 7 ? 300 * 1024 : static_cast<std::size_t>(100 + r % 300);
      ASSERT_EQ(model.cellText(r, 0), std::to_string(r));
      ASSERT_EQ(model.cellText(r, 1), std::string(length, letter)) << r;
      ASSERT_EQ(model.cellText(r, 2), r % 3 == 0 ? "" : "x") << r;
    }
  };
  fill(5000, 'p');
  check(5000, 'p');
  // Changing a cell of row 3 gives true and leaves the neighbouring row 4 as it was.
  ASSERT_TRUE(model.setCellText(3, 2, "changed"));
  EXPECT_EQ(model.cellText(3, 2), "changed");
  EXPECT_EQ(model.cellText(4, 1), std::string(104, 'p'));
  // The second fill, smaller and of another letter, and the third, larger, must show none of the
  // earlier texts.
  fill(3000, 'q');
  check(3000, 'q');
  fill(6000, 'r');
  check(6000, 'r');
  model.clear();
  EXPECT_EQ(model.rows(), 0);
}
