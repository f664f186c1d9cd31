// The grid module in a host of its own: creation on both paths, the registry, the
// rectangle exchange and the events raised by real mouse and keyboard input.
#include <functional>

#include <QHeaderView>

#include "tests/quilmera/QuilmeraHost.h"

using namespace quilmeratest;

// The QtApp environment is registered before RUN_ALL_TESTS, so it is set up before the first test
// and torn down after the last; googletest takes ownership of the pointer and deletes it.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new QtApp);
  return RUN_ALL_TESTS();
}

namespace {

// Looks up the model index of (row, column) in the grid's table and returns the centre of its
// visual rectangle. That point is in viewport coordinates, which is where the click helpers send
// their events.
QPoint cellCentre(objrt::GridControl* grid, int row, int column) {
  return grid->visualRect(grid->table().index(row, column)).center();
}

// A left press and release with no modifiers, sent to the viewport rather than to the grid: an
// item view gets its mouse input through its viewport.
void click(objrt::GridControl* grid, QPoint at) { QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at); }

}  // namespace

// A plain window as parent, with tag 7. Creation returns 0, and the grid takes exactly the
// rectangle that creation() put in the record.
TEST_F(HostTest, PlainWindowHoldsTheGridAtTheRecordsRectangle) {
  HostGridRecord record;
  GridCreateRecord c = creation(plain, 7, record);
  EXPECT_EQ(module.create(&c), 0);
  objrt::GridControl* grid = control(c);
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->parentWidget(), plain);
  EXPECT_TRUE(grid->isVisible());
  EXPECT_EQ(grid->geometry(), QRect(10, 20, 300, 200));
  // The window is turned into a container, and the style it lost is kept in a property under this
  // fixed value.
  EXPECT_TRUE(plain->property("objrt.container").toBool());
  EXPECT_EQ(plain->property("objrt.removedStyle").toInt(), 33554432);
  // The class's columns put "codi" at index 1.
  EXPECT_EQ(grid->table().columnWithName("codi"), 1);
}

// The window is already a container before creation, so creation has nothing to remove and never
// sets the removedStyle property, which is why it reads as invalid.
TEST_F(HostTest, PlainWindowAlreadyAContainerKeepsItsStyle) {
  objrt::Window(plain).makeolecontainer();
  HostGridRecord record;
  GridCreateRecord c = creation(plain, 7, record);
  module.create(&c);
  ASSERT_NE(control(c), nullptr);
  EXPECT_FALSE(plain->property("objrt.removedStyle").isValid());
}

TEST_F(HostTest, MdiChildHoldsTheGridInABorderlessClientPane) {
  HostGridRecord record;
  GridCreateRecord c = creation(child, 8, record);
  module.create(&c);
  objrt::GridControl* grid = control(c);
  ASSERT_NE(grid, nullptr);
  // On the MDI path the grid's parent is a frame made for it, not the child window itself.
  auto* pane = qobject_cast<QFrame*>(grid->parentWidget());
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(pane->frameShape(), QFrame::NoFrame);
  EXPECT_EQ(pane->parentWidget(), child->widget());  // inside the child's content, never the content itself
  // The window class name is read with a length of 8, and only its first four characters are
  // compared.
  EXPECT_EQ(objrt::Window(pane).classname().getvaluewithsize(8).substr(0, 4), "pane");
  EXPECT_EQ(grid->geometry(), QRect(0, 0, 300, 200));  // at 0, 0 inside the pane
  EXPECT_EQ(pane->geometry(), QRect(10, 20, 300, 200));
  EXPECT_TRUE(main.property("objrt.container").toBool());  // two levels above the MDI child
  EXPECT_FALSE(child->property("objrt.container").toBool());
  // The creation record is not changed.
  EXPECT_EQ(c.Left.get(), 10);
  EXPECT_EQ(c.Width.get(), 300);
}

TEST_F(HostTest, SavedStateWinsOverTheClassNameWhenItHasALength) {
  // selectionType 2 is expected to come out as SelectRows, and the width of 40 on the second
  // column is expected to reach columnWidth(1).
  const std::string state = R"({"columns":[{"name":"codi"},{"name":"extra","width":40}],"selectionType":2})";
  // The JSON text is registered as a memory block. The creation record carries the block's handle
  // in StreamAddress and its length in StreamLength.
  const std::uint32_t block = objrt_register_block(const_cast<char*>(state.data()), state.size());
  HostGridRecord record;
  // The class name is one that no class has, so the grid can only have come from the saved state.
  GridCreateRecord c = creation(plain, 1, record, "no such class");
  c.StreamAddress.set(static_cast<std::int32_t>(block));
  c.StreamLength.set(static_cast<std::int32_t>(state.size()));
  module.create(&c);
  objrt::GridControl* grid = control(c);
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->table().columnWithName("extra"), 1);
  EXPECT_EQ(grid->columnWidth(1), 40);
  EXPECT_EQ(grid->selectType(), objrt::SelectRows);

  // Length 0: the class name is used and the address ignored.
  GridCreateRecord byName = creation(plain, 1, record);
  // This address names no block. Because the length stays 0, it is never read, and the grid comes
  // from the class, with "desc" first.
  byName.StreamAddress.set(12345);
  module.create(&byName);
  ASSERT_NE(control(byName), nullptr);
  EXPECT_EQ(control(byName)->table().columnWithName("desc"), 0);
}

// Each case spoils one field of an otherwise good creation and then checks three things:
// ControlRef is cleared, stderr names the cause, and commands still return 0.
TEST_F(HostTest, CreationThatCannotMakeAGridLeavesNoGridAndSaysWhy) {
  const std::string badJson = "{\"columns\": [";
  const std::uint32_t badBlock = objrt_register_block(const_cast<char*>(badJson.data()), badJson.size());
  struct Case {
    const char* what;
    std::function<void(GridCreateRecord&)> spoil;
    const char* message;
  };
  const Case cases[] = {
      {"window handle naming no window", [](GridCreateRecord& c) { c.ParentWindow.set(99); }, "names no window"},
      {"class name no control class has", [](GridCreateRecord& c) { std::memcpy(c.ControlClass, "Other.Grid", 10); },
       "no control class is named \"Other.Grid"},
      {"stream handle that is no block",
       [](GridCreateRecord& c) {
         c.StreamAddress.set(77);
         c.StreamLength.set(10);
       },
       "names no memory block"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    HostGridRecord record;
    GridCreateRecord c = creation(plain, 1, record);
    // ControlRef is preset to a nonzero value so the test can show that a failed creation writes 0
    // into it rather than leaving the old value there.
    c.ControlRef.set(555);
    k.spoil(c);
    // stderr is captured around create alone, so the message check sees only what creation wrote.
    testing::internal::CaptureStderr();
    module.create(&c);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(c.ControlRef.get(), 0);
    EXPECT_NE(err.find(k.message), std::string::npos) << err;
    // Later commands on no grid do nothing.
    for (const char* word : {"REFRESH", "TABE CLEAR", "COLOR", "DT CREA"}) EXPECT_EQ(command(record, word), 0);
  }
  // A saved state that cannot be read gives an empty grid.
  HostGridRecord record;
  GridCreateRecord c = creation(plain, 1, record);
  c.StreamAddress.set(static_cast<std::int32_t>(badBlock));
  c.StreamLength.set(static_cast<std::int32_t>(badJson.size()));
  testing::internal::CaptureStderr();
  module.create(&c);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot be read"), std::string::npos);
  ASSERT_NE(control(c), nullptr);
  EXPECT_EQ(control(c)->table().columnCount(), 0);
}

TEST_F(HostTest, RectangleIsReadIntoTheGridRecordAndSetFromIt) {
  HostGridRecord first, second;
  GridCreateRecord a = creation(plain, 1, first);
  GridCreateRecord b = creation(child, 2, second);
  module.create(&a);
  module.create(&b);

  // A copy of a keeps the first grid's GridRecordAddress, so the rectangle call is aimed at that
  // grid even though b was created after it.
  GridCreateRecord r = a;  // names the first grid, not the last
  // With ParentWindow 0, the call copies the grid's geometry into the GridRecord fields.
  r.ParentWindow.set(0);
  EXPECT_EQ(module.rectangle(&r), 0);
  EXPECT_EQ(first.record.GridLeft.get(), 10);
  EXPECT_EQ(first.record.GridTop.get(), 20);
  EXPECT_EQ(first.record.GridWidth.get(), 300);
  EXPECT_EQ(first.record.GridHeight.get(), 200);

  first.record.GridLeft.set(5);
  first.record.GridTop.set(6);
  first.record.GridWidth.set(150);
  first.record.GridHeight.set(90);
  // With ParentWindow 1, the call runs the other way: the GridRecord fields are applied to the
  // grid. The second grid, inside its pane, stays where it was.
  r.ParentWindow.set(1);
  module.rectangle(&r);
  EXPECT_EQ(control(a)->geometry(), QRect(5, 6, 150, 90));
  EXPECT_EQ(control(b)->geometry(), QRect(0, 0, 300, 200));

  // A GridRecordAddress that is no registered block of a whole GridRecord: nothing done.
  char small[100];
  GridCreateRecord bad = a;
  // The 100-byte array is a registered block, but it is smaller than a GridRecord. The call is
  // refused, stderr names the field, and the first grid keeps its geometry.
  bad.GridRecordAddress.set(static_cast<std::int32_t>(objrt_register_block(small, sizeof small)));
  testing::internal::CaptureStderr();
  module.rectangle(&bad);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("GridRecordAddress"), std::string::npos);
  EXPECT_EQ(control(a)->geometry(), QRect(5, 6, 150, 90));
}

TEST_F(HostTest, ClickOnACellWritesItsCodeAndPostsToTheHostWindow) {
  HostGridRecord record;
  // The tag is 4242, so every posted event can be checked for it.
  GridCreateRecord c = creation(child, 4242, record);
  module.create(&c);
  objrt::GridControl* grid = control(c);
  // events.clear() comes after fillRows, so whatever filling posted is dropped and only the
  // click's posts are counted.
  fillRows(grid, 5);
  events.clear();

  click(grid, cellCentre(grid, 3, 0));
  // Selecting row 3 (row event 29) and the click (event 50) each post 50001.
  EXPECT_EQ(events.codes(), (std::vector<int>{50001, 50001}));
  // The chosen code is the row's code padded to 9 characters.
  EXPECT_EQ(record.chosen(), "C3       ");
  for (const Posted& p : events.posted) {
    EXPECT_EQ(p.window, child);
    EXPECT_EQ(p.tag, 4242);
  }

  // The same row again: no selection change, the click alone.
  events.clear();
  // A different column of the already selected row changes no selection, so only the click event
  // posts.
  click(grid, cellCentre(grid, 3, 1));
  EXPECT_EQ(events.codes(), (std::vector<int>{50001}));

  // Double click on another row, as the window system delivers it: press and release,
  // then the double click and its release. The row's selection, the click, the double
  // click.
  events.clear();
  click(grid, cellCentre(grid, 1, 0));
  // The first click selects row 1 and posts for the selection and the click. mouseDClick then adds
  // 50002.
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, 1, 0));
  EXPECT_EQ(events.codes(), (std::vector<int>{50001, 50001, 50002}));
  EXPECT_EQ(record.chosen(), "C1       ");
}

TEST_F(HostTest, ClickOutsideTheCellsPostsNothing) {
  HostGridRecord record;
  GridCreateRecord c = creation(plain, 1, record);
  module.create(&c);
  objrt::GridControl* grid = control(c);
  fillRows(grid, 2);
  events.clear();
  // With 2 rows, a point 5 pixels above the viewport's bottom edge lies below every row, so it
  // hits no cell.
  click(grid, QPoint(5, grid->viewport()->height() - 5));                                      // below the last row
  QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(10, 5));  // a heading
  EXPECT_EQ(events.codes(), std::vector<int>{});
  // Nothing was chosen, so the record's 9-character field is still all blanks.
  EXPECT_EQ(record.chosen(), "         ");
}

TEST_F(HostTest, KeysPostTheirCodes) {
  HostGridRecord record;
  GridCreateRecord c = creation(plain, 3, record);
  module.create(&c);
  objrt::GridControl* grid = control(c);
  fillRows(grid, 3);
  // The first click selects row 0. The keys below then act on that row and are sent to the grid
  // itself.
  click(grid, cellCentre(grid, 0, 0));
  struct Case {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    std::vector<int> codes;
    const char* commandWord;  // what the GridRecord's command word holds afterwards
  };
  const Case cases[] = {
      {"Enter", Qt::Key_Return, {}, {50013, 51013}, "X"},
      {"Esc", Qt::Key_Escape, {}, {50027, 50027}, "X"},
      {"Space", Qt::Key_Space, {}, {50032}, "X"},
      {"Insert", Qt::Key_Insert, {}, {50045}, "X"},
      {"Delete", Qt::Key_Delete, {}, {50046}, "X"},
      {"F1", Qt::Key_F1, {}, {50112}, "X"},
      {"F7", Qt::Key_F7, {}, {50118}, "X"},
      {"F8", Qt::Key_F8, {}, {}, "X"},
      {"F12", Qt::Key_F12, {}, {50123}, "X"},
      {"Ctrl+F1", Qt::Key_F1, Qt::ControlModifier, {50112}, "X"},
      {"Ctrl+A", Qt::Key_A, Qt::ControlModifier, {51001}, "X"},
      {"Ctrl+Z", Qt::Key_Z, Qt::ControlModifier, {51026}, "X"},
      {"+", Qt::Key_Plus, {}, {}, "+"},
      {"-", Qt::Key_Minus, {}, {}, "-"},
      {"a letter", Qt::Key_B, {}, {}, "X"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // The command word is reset to "X" before each key, so any key that writes it shows up. The
    // word is 20 characters, which is why the expected value is padded with 19 spaces.
    record.setCommand("X");
    events.clear();
    QTest::keyClick(grid, k.key, k.modifiers);
    EXPECT_EQ(events.codes(), k.codes);
    EXPECT_EQ(record.command(), std::string(k.commandWord) + std::string(19, ' '));
    for (const Posted& p : events.posted) EXPECT_EQ(p.tag, 3);
  }
  // Ctrl+A selects no other row.
  EXPECT_EQ(grid->selectedRowNumbers(), std::vector<int>{0});
}

TEST_F(HostTest, MovingTheSelectionWithTheKeyboardPostsTheRowsCode) {
  HostGridRecord record;
  GridCreateRecord c = creation(plain, 1, record);
  module.create(&c);
  objrt::GridControl* grid = control(c);
  fillRows(grid, 3);
  click(grid, cellCentre(grid, 0, 0));
  events.clear();
  // Moving from row 0 to row 1 with the keyboard is a selection change and not a click, so there
  // is one 50001 and the record gets "C1".
  QTest::keyClick(grid, Qt::Key_Down);
  EXPECT_EQ(events.codes(), std::vector<int>{50001});
  EXPECT_EQ(record.chosen(), "C1       ");
}

TEST_F(HostTest, LastGridWinsForCodesRecordsAndPosting) {
  HostGridRecord first, second;
  GridCreateRecord a = creation(plain, 1, first);
  GridCreateRecord b = creation(child, 2, second);
  module.create(&a);
  module.create(&b);
  // The two grids get different prefixes, so the chosen code shows which grid's row was read.
  fillRows(control(a), 3, "A");
  fillRows(control(b), 3, "B");
  events.clear();

  // A click on row 2 of the first grid reads row 2 of the last grid, writes into the
  // last grid's record and posts to the last host window with the last tag.
  click(control(a), cellCentre(control(a), 2, 0));
  EXPECT_FALSE(events.codes().empty());
  for (const Posted& p : events.posted) {
    EXPECT_EQ(p.window, child);
    EXPECT_EQ(p.tag, 2);
  }
  // Row 2 of the last grid was read and written into the last grid's record; the first grid's
  // record stays blank.
  EXPECT_EQ(second.chosen(), "B2       ");
  EXPECT_EQ(first.chosen(), "         ");
}

TEST_F(HostTest, DestroyRemovesTheRegistryEntryAndCallbacksThenDoNothing) {
  HostGridRecord first, second;
  GridCreateRecord a = creation(plain, 1, first);
  GridCreateRecord b = creation(child, 2, second);
  module.create(&a);
  module.create(&b);
  fillRows(control(a), 3);
  QPointer<objrt::GridControl> last = control(b);
  // The QPointer is used only to reach the widget for deletion. Deleting the last grid removes its
  // registry entry, so events on the surviving first grid post nothing and write nothing.
  delete last.data();
  events.clear();
  click(control(a), cellCentre(control(a), 1, 0));
  QTest::keyClick(control(a), Qt::Key_F1);
  EXPECT_EQ(events.codes(), std::vector<int>{});
  EXPECT_EQ(first.chosen(), "         ");
  EXPECT_EQ(second.chosen(), "         ");

  // A new grid in the same MDI child: the same pane, registered again.
  HostGridRecord third;
  GridCreateRecord c = creation(child, 3, third);
  // Creating a grid again in the same MDI child registers it anew, and events flow again: F2 posts
  // 50113.
  module.create(&c);
  fillRows(control(c), 2);
  events.clear();
  QTest::keyClick(control(c), Qt::Key_F2);
  EXPECT_EQ(events.codes(), std::vector<int>{50113});
}

TEST_F(HostTest, CommandsOfTheTableReturnAtOnce) {
  HostGridRecord record;
  GridCreateRecord c = creation(plain, 1, record);
  module.create(&c);
  for (const char* word :
       {"AGGI CELL",   "COPYTABE",    "DT CREA",    "GET SEL",   "REFRESH",        "SET GROUP",   "SETW",
        "TABE APPEND", "TABE REMOVE", "TABE CLEAR", "TABE INIT", "TABE EVID PRIM", "SET HEADING", "COLOR",
        "COLO CASE",   "UNSELECT",    "EVID RIGA",  "AGGI RIGA", "INSERT",         "INSERT AFTER"}) {
    SCOPED_TRACE(word);
    EXPECT_EQ(command(record, word), 0);
  }
  for (const char* word : {"AGGI CELL", "SET GROUP", "SETW", "TABE REMOVE", "TABE INIT", "SET HEADING"}) {
    SCOPED_TRACE(word);
    // before is never compared.
    const GridRecord before = record.record;
    record.setCommand(word);
    const GridRecord set = record.record;
    // The record is snapshotted just after the command word is set. The memcmp then shows that
    // these commands write nothing back into the GridRecord.
    EXPECT_EQ(module.command(nullptr, &record.record), 0);
    EXPECT_EQ(std::memcmp(&set, &record.record, sizeof set), 0);
    (void)before;
  }
  // "TABE FILL" opens DataFolder + "CNTEELEN.DAT": without a data folder the open fails
  // and is reported through vardelum, whose result (255: no vardelum on this test's
  // module path) the entry returns.
  EXPECT_EQ(command(record, "TABE FILL"), 255);
}

TEST_F(HostTest, ClosingTheHostWindowTakesTheGridAndItsEntryAway) {
  HostGridRecord first, second;
  GridCreateRecord a = creation(plain, 1, first);
  module.create(&a);
  fillRows(control(a), 2);
  GridCreateRecord b = creation(child, 2, second);
  module.create(&b);
  QPointer<objrt::GridControl> inChild = control(b);
  // Deleting the MDI child takes its pane and grid with it, as the QPointer shows. The first grid
  // also posts nothing afterwards, because the last grid's entry is gone.
  delete child;  // the MDI child, its pane and the grid in it
  EXPECT_TRUE(inChild.isNull());
  events.clear();
  click(control(a), cellCentre(control(a), 1, 0));
  EXPECT_EQ(events.codes(), std::vector<int>{});
}

// The host unloads the module while a grid of it lives: the grid's bound entries hold the
// module, so all of quilmera.so stays mapped and the grid goes on working; a new load finds
// the module as it was (its ReturnCode kept), not afresh. Once the host has closed the
// window that holds the grid, nothing of the module stays mapped.
TEST_F(HostTest, ALiveGridHoldsTheUnloadedModuleUntilTheGridIsDestroyed) {
  HostGridRecord record;
  GridCreateRecord c = creation(plain, 1, record);
  module.create(&c);
  // TABE FILL stores 255 as the module's ReturnCode. The SETW on the reloaded module later returns
  // that same value.
  EXPECT_EQ(command(record, "TABE FILL"), 255);  // no vardelum on this test's module path
  objrt::GridControl* grid = control(c);
  fillRows(grid, 3);
  // The number of mappings is taken while the grid lives and is compared again after the unload
  // and after the reload.
  const int loaded = Mappings(QUILMERA_SO);
  ASSERT_GT(loaded, 0);
  module.unload();
  EXPECT_EQ(Mappings(QUILMERA_SO), loaded);
  events.clear();
  click(grid, cellCentre(grid, 1, 0));
  EXPECT_EQ(events.codes(), (std::vector<int>{50001, 50001}));  // the row's selection and the click
  EXPECT_EQ(record.chosen(), "C1       ");
  {
    Module again;
    record.setCommand("SETW");
    // SETW returns the 255 left behind by the earlier fill. That shows the reload found the same
    // module instance and not a fresh one.
    EXPECT_EQ(again.command(nullptr, &record.record), 255);
  }
  EXPECT_EQ(Mappings(QUILMERA_SO), loaded);
  delete plain;  // the host's window, and the grid in it
  // Once the window is deleted, plain is set to null so that it no longer names a deleted widget.
  plain = nullptr;
  EXPECT_EQ(Mappings(QUILMERA_SO), 0);
}

TEST_F(HostTest, AGridRecordAddressThatIsNoBlockIsReported) {
  HostGridRecord record;
  GridCreateRecord c = creation(plain, 1, record);
  // This handle was never registered. The message includes the number, and the grid is still made.
  c.GridRecordAddress.set(31337);
  testing::internal::CaptureStderr();
  module.create(&c);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("GridRecordAddress 31337"), std::string::npos);
  ASSERT_NE(control(c), nullptr);  // the grid is made; its events find no record
  fillRows(control(c), 1);
  events.clear();
  click(control(c), cellCentre(control(c), 0, 0));
  EXPECT_EQ(events.codes(), std::vector<int>{});
}

TEST_F(HostTest, RightClickMouseMoveAndUnselectingPostNothing) {
  // Columns in the order desc, codi, with row selection.
  const std::string state = R"({"columns":[{"name":"desc"},{"name":"codi"}],"selectionType":2})";
  const std::uint32_t block = objrt_register_block(const_cast<char*>(state.data()), state.size());
  HostGridRecord record;
  GridCreateRecord c = creation(plain, 1, record);
  c.StreamAddress.set(static_cast<std::int32_t>(block));
  c.StreamLength.set(static_cast<std::int32_t>(state.size()));
  module.create(&c);
  objrt::GridControl* grid = control(c);
  fillRows(grid, 3);
  click(grid, cellCentre(grid, 1, 0));
  events.clear();
  record.setCommand("X");
  // A right click on row 1, where the earlier left click already selected, followed by a move to
  // row 2: neither one posts.
  QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, cellCentre(grid, 1, 0));
  QTest::mouseMove(grid->viewport(), cellCentre(grid, 2, 0));
  EXPECT_EQ(events.codes(), std::vector<int>{});
  // Ctrl+Space unselects the current row: the row event posts nothing, the Space key
  // its own code.
  QTest::keyClick(grid, Qt::Key_Space, Qt::ControlModifier);
  EXPECT_EQ(grid->selectedRowNumbers(), std::vector<int>{});
  EXPECT_EQ(events.codes(), std::vector<int>{50032});
  // The Ctrl+Space unselection writes no code and leaves the command word at "X".
  EXPECT_EQ(record.chosen(), "C1       ");  // written by the first click only
  EXPECT_EQ(record.command(), "X" + std::string(19, ' '));
}

TEST_F(HostTest, TheGridIsDrawnInsideTheHostWindow) {
  HostGridRecord record;
  GridCreateRecord c = creation(child, 1, record);
  module.create(&c);
  objrt::GridControl* grid = control(c);
  fillRows(grid, 2);
  // Cell (1,1) gets this back colour. The check below expects the pixel to be pure green 0xAA.
  objrt::ControlSite(grid).getdomainobject().getcellset().getitem(1, 1).setbackcolor(0x0000AA00);
  // The point is 20 pixels right of the cell's centre, away from the text drawn at the centre.
  const QPoint inGrid = cellCentre(grid, 1, 1) + QPoint(20, 0);
  const QPoint inMain = grid->viewport()->mapTo(&main, inGrid);
  // The main window is grabbed, so the pixel is only green if the grid is drawn as part of the
  // host window.
  const QImage shot = main.grab().toImage();
  EXPECT_EQ(shot.pixelColor(inMain), QColor(0, 0xAA, 0));
}

TEST_F(HostTest, GetSelOnAGridWithoutCellOneOneKeepsTheGridsEventsGoing) {
  struct Case {
    const char* what;
    const char* className;
    int rows;
  };
  // Each case is a grid with no cell (1,1): no rows, one row, or a class with no columns.
  const Case cases[] = {{"an empty grid", kGridClass, 0},
                        {"a grid of one row", kGridClass, 1},
                        {"a grid without columns", "objrt.grid", 3}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    HostGridRecord record;
    GridCreateRecord c = creation(plain, 5, record, k.className);
    module.create(&c);
    ASSERT_NE(control(c), nullptr);
    fillRows(control(c), k.rows);
    // The result of GET SEL is ignored. What matters is that the grid's key events still post
    // afterwards.
    command(record, "GET SEL");
    events.clear();
    QTest::keyClick(control(c), Qt::Key_F1);
    EXPECT_EQ(events.codes(), std::vector<int>{50112});
    // Deleting each grid makes sure the next case's grid is the last one registered.
    delete control(c);
  }
}

TEST_F(HostTest, DestroyingAnOlderGridLeavesTheLastGridWorking) {
  for (const bool sameWindow : {false, true}) {
    SCOPED_TRACE(sameWindow ? "older grid in the same window" : "older grid in another window");
    HostGridRecord first, second;
    GridCreateRecord a = creation(sameWindow ? child : plain, 1, first);
    GridCreateRecord b = creation(child, 2, second);
    module.create(&a);
    module.create(&b);
    fillRows(control(b), 3, "B");
    // Deleting the older grid, in the same window or in another one, must not remove the last
    // grid's entry.
    delete control(a);
    events.clear();
    click(control(b), cellCentre(control(b), 2, 0));
    EXPECT_EQ(events.codes(), (std::vector<int>{50001, 50001}));
    EXPECT_EQ(second.chosen(), "B2       ");
    delete control(b);
  }
}

namespace {

// The module's callback entry `name`.
std::int32_t callEntry(const Module& module, const char* name, const std::int32_t* eventObject) {
  // A name the module does not export gives -1, so a missing entry cannot pass as the expected 0.
  const auto entry = module.entry<std::int32_t (*)(const std::int32_t*)>(name);
  return entry == nullptr ? -1 : entry(eventObject);
}

}  // namespace

TEST_F(HostTest, ACallbackWithAnEventObjectThatNamesNothingDoesNothing) {
  HostGridRecord record;
  objrt::GridControl* grid = gridWithRows(plain, 1, record, 2);
  const std::int32_t unknown = 12345;
  // A registered window handle, which names something, but not an event object.
  const auto window = static_cast<std::int32_t>(objrt_register_window(plain));  // a handle, but no event object
  for (const char* entry :
       {"quilmeraOnLfClick", "quilmeraOnLfDblClick", "quilmeraOnRowSel", "quilmeraOnKeyPress", "quilmeraOnKeyDown",
        "quilmeraOnRtClick", "quilmeraOnMouseMove", "quilmeraOnRowUnSel", "quilmeraOnDestroyed"}) {
    // Each entry is called three ways: with no handle, with a number that names nothing, and with
    // a handle that is not an event object.
    for (const std::int32_t* eventObject : {static_cast<const std::int32_t*>(nullptr), &unknown, &window}) {
      SCOPED_TRACE(std::string(entry) + (eventObject == nullptr ? " with no handle" : " with a handle of nothing"));
      record.setCommand("X");
      events.clear();
      EXPECT_EQ(callEntry(module, entry, eventObject), 0);
      EXPECT_EQ(events.codes(), std::vector<int>{});
      EXPECT_EQ(record.chosen(), "         ");
      EXPECT_EQ(record.command(), "X" + std::string(19, ' '));
    }
  }
  // The grid's events still reach the host.
  QTest::keyClick(grid, Qt::Key_F1);
  EXPECT_EQ(events.codes(), std::vector<int>{50112});
}

TEST_F(HostTest, ACreationThatMakesNoGridLeavesTheWorkingGridAsItWas) {
  HostGridRecord record;
  objrt::GridControl* grid = gridWithRows(plain, 9, record, 3);
  // The two failures that make no grid. Each is expected to leave the registry pointing at the
  // working grid.
  const std::function<void(GridCreateRecord&)> spoilers[] = {
      [](GridCreateRecord& f) { f.ParentWindow.set(99); },
      [](GridCreateRecord& f) { std::memcpy(f.ControlClass, "Other.Grid", 10); },
  };
  for (const auto& spoil : spoilers) {
    HostGridRecord other;
    GridCreateRecord failed = creation(child, 77, other);
    spoil(failed);
    testing::internal::CaptureStderr();
    module.create(&failed);
    // The captured stderr is read and dropped, only so that capturing stops.
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(failed.ControlRef.get(), 0);
    events.clear();
    click(grid, cellCentre(grid, 1, 0));
    EXPECT_EQ(events.codes(), (std::vector<int>{50001, 50001}));
    // Posts still carry tag 9, the working grid's tag, and not the failed creation's tag of 77.
    for (const Posted& p : events.posted) EXPECT_EQ(p.tag, 9);
    EXPECT_EQ(record.chosen(), "C1       ");
    // Clearing the selection makes the next loop's click on row 1 a selection change again, so
    // both 50001 posts are expected each time.
    grid->clearSelection();
  }
  // The grid still takes commands through its record.
  command(record, "TABE CLEAR");
  EXPECT_EQ(grid->table().rows(), 0);
}

TEST_F(HostTest, InsertAfterOnAnEmptyGridSelectsTheNewRow) {
  HostGridRecord record;
  objrt::GridControl* grid = gridWithRows(plain, 1, record, 0);
  // On a grid with 0 rows, INSERT AFTER adds row 0 and selects it.
  command(record, "INSERT AFTER");
  ASSERT_EQ(grid->table().rows(), 1);
  EXPECT_EQ(grid->selectedRowNumbers(), std::vector<int>{0});
}

TEST_F(HostTest, ThePaneStaysAtTheRecordsRectangleInEveryMdiChild) {
  // A second MDI child that has its own content widget, so both kinds of child are covered.
  auto* withContent = new QMdiSubWindow;
  withContent->setWidget(new QWidget);
  mdi->addSubWindow(withContent);
  withContent->resize(500, 400);
  withContent->show();
  for (QMdiSubWindow* window : {child, withContent}) {
    SCOPED_TRACE(window == child ? "MDI child without content" : "MDI child with content");
    HostGridRecord record;
    GridCreateRecord c = creation(window, 1, record);
    module.create(&c);
    QWidget* pane = control(c)->parentWidget();
    // The wait lets the pending resize and layout events run before the geometry is read.
    QTest::qWait(20);
    EXPECT_EQ(pane->geometry(), QRect(10, 20, 300, 200));
    // The MDI child is made larger. The pane must keep the record's rectangle and not stretch with
    // the child.
    window->resize(700, 520);
    QTest::qWait(20);
    EXPECT_EQ(pane->geometry(), QRect(10, 20, 300, 200));
    EXPECT_EQ(control(c)->geometry(), QRect(0, 0, 300, 200));
    // The grid is deleted before the next window's case.
    delete control(c);
  }
}

// Run again with QT_SCALE_FACTOR=2 (device pixel ratio 2) as its own test.
TEST_F(HostTest, BothPathsPlaceTheRecordsRectangleAtAnyPixelRatio) {
  const qreal ratio =
      qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble() : 1;
  ASSERT_EQ(main.devicePixelRatioF(), ratio);
  HostGridRecord first, second;
  GridCreateRecord a = creation(plain, 1, first);
  GridCreateRecord b = creation(child, 2, second);
  module.create(&a);
  module.create(&b);
  QTest::qWait(20);
  // At either ratio the geometry is compared in the record's own logical units.
  EXPECT_EQ(control(a)->geometry(), QRect(10, 20, 300, 200));
  EXPECT_EQ(control(b)->parentWidget()->geometry(), QRect(10, 20, 300, 200));
  EXPECT_EQ(control(b)->geometry(), QRect(0, 0, 300, 200));
}

TEST_F(HostTest, ARightClickNeitherSelectsNorPosts) {
  HostGridRecord record;
  objrt::GridControl* grid = gridWithRows(plain, 1, record, 3);
  click(grid, cellCentre(grid, 0, 0));
  events.clear();
  // The right click lands on row 2. Row 0, selected by the left click, stays the only selection,
  // and the record keeps "C0".
  QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, cellCentre(grid, 2, 0));
  EXPECT_EQ(events.codes(), std::vector<int>{});
  EXPECT_EQ(grid->selectedRowNumbers(), std::vector<int>{0});
  EXPECT_EQ(record.chosen(), "C0       ");
}
