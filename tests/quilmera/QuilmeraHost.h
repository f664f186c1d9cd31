#pragma once
// A host application in the test's own process: a main window whose central widget is
// an MDI area with one MDI child, and a plain child window in a dock. It loads
// quilmera.so with dlopen, calls its entries by name with records it owns, and collects
// the user events posted to its windows.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QDockWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/objrt/GridControl.h"
#include "platform/objrt/HostApi.h"
#include "platform/objrt/Objects.h"
#include "quilmera/Records.h"
#include "tests/quilmera/QuilmeraModule.h"
#include "tests/support/QtApp.h"

namespace quilmeratest {

using quilmod::GridCreateRecord;
using quilmod::GridRecord;
using quilmod::HostBlock;

using QtApp = quintrel_test::QtAppFirst<QApplication>;

struct Posted {
  QObject* window;
  std::int32_t tag;
  std::uint16_t code;
};

// Collects every user event posted to any object of the application.
class EventCollector : public QObject {
 public:
  EventCollector() { qApp->installEventFilter(this); }
  ~EventCollector() override { qApp->removeEventFilter(this); }
  std::vector<Posted> posted;
  // Delivers the posted events and answers their codes.
  std::vector<int> codes() {
    QCoreApplication::sendPostedEvents();
    std::vector<int> out;
    for (const Posted& p : posted) out.push_back(p.code);
    return out;
  }
  void clear() {
    QCoreApplication::sendPostedEvents();
    posted.clear();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == objrt::UserEvent::eventType()) {
      const auto* u = static_cast<objrt::UserEvent*>(e);
      posted.push_back({watched, u->tag(), u->code()});
      return true;
    }
    return false;
  }
};

// A GridRecord owned by the host, registered as a memory block.
struct HostGridRecord {
  GridRecord record;
  std::uint32_t handle;
  HostGridRecord() {
    std::memset(&record, ' ', sizeof record);
    handle = objrt_register_block(&record, sizeof record);
  }
  ~HostGridRecord() { objrt_release_handle(handle); }
  void setCommand(const std::string& word) {
    std::memset(record.CommandWord, ' ', sizeof record.CommandWord);
    std::memcpy(record.CommandWord, word.data(), std::min<std::size_t>(word.size(), 20));
  }
  std::string command() const { return std::string(record.CommandWord, 20); }
  std::string chosen() const { return std::string(record.ChosenCode, 9); }
};

// The columns of the test's grid class: the row's code and its description.
inline const char* const kGridClass = "quintrel.testgrid";
inline const std::string kGridState = R"({"columns":[{"name":"desc","heading":"Descrizione","width":120},)"
                                      R"({"name":"codi","heading":"Codice","width":90}],"selectionType":1})";

class HostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(module.handle, nullptr) << ::dlerror();
    ASSERT_EQ(objrt_register_control_class(kGridClass, kGridState.data(), kGridState.size()), 0);
    main.resize(900, 700);
    mdi = new QMdiArea;
    main.setCentralWidget(mdi);
    child = new QMdiSubWindow;
    child->resize(500, 400);
    mdi->addSubWindow(child);
    auto* dock = new QDockWidget("plain");
    plain = new QWidget;
    plain->setMinimumSize(400, 300);
    dock->setWidget(plain);
    main.addDockWidget(Qt::LeftDockWidgetArea, dock);
    main.show();
    child->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
  }

  // A creation record for window `window`, tagged `tag`, for the GridRecord `record`.
  GridCreateRecord creation(QWidget* window, std::int32_t tag, const HostGridRecord& record,
                            const char* className = kGridClass) {
    GridCreateRecord c;
    std::memset(&c, 0, sizeof c);
    c.EventTag.set(tag);
    c.ParentWindow.set(static_cast<std::int32_t>(objrt_register_window(window)));
    c.Left.set(10);
    c.Top.set(20);
    c.Width.set(300);
    c.Height.set(200);
    std::memset(c.ControlClass, ' ', sizeof c.ControlClass);
    std::memcpy(c.ControlClass, className, std::strlen(className));
    c.GridRecordAddress.set(static_cast<std::int32_t>(record.handle));
    return c;
  }

  objrt::GridControl* control(const GridCreateRecord& c) {
    return objrt::ControlSite::fromHandle(static_cast<objrt::Handle>(c.ControlRef.get())).control();
  }

  // Fills a grid with rows: description "row N", code "CODE N".
  static void fillRows(objrt::GridControl* grid, int rows, const std::string& prefix = "C") {
    for (int r = 0; r < rows; ++r) {
      grid->table().appendRow({"row " + std::to_string(r), prefix + std::to_string(r)});
    }
  }

  // A grid made in `window` for `record`, tagged `tag`, with `rows` rows.
  objrt::GridControl* gridWithRows(QWidget* window, std::int32_t tag, HostGridRecord& record, int rows) {
    GridCreateRecord c = creation(window, tag, record);
    module.create(&c);
    objrt::GridControl* grid = control(c);
    if (grid != nullptr) fillRows(grid, rows);
    return grid;
  }

  std::int32_t command(HostGridRecord& record, const std::string& word) {
    record.setCommand(word);
    HostBlock block;
    std::memset(&block, 'H', sizeof block);
    return module.command(&block, &record.record);
  }

  Module module;
  EventCollector events;
  QMainWindow main;
  QMdiArea* mdi = nullptr;
  QMdiSubWindow* child = nullptr;
  QWidget* plain = nullptr;
};

}  // namespace quilmeratest
