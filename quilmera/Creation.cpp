// Grid creation in a host window, the rectangle exchange and the registry.
#include <cstdio>
#include <string>
#include <tuple>

#include "quilmera/Module.h"
#include "quilmera/ModuleStorage.h"

namespace quilmod {
namespace {

constexpr std::int32_t kClipChildrenStyle = 33554432;  // bit 25

// What a creation writes before it knows whether it makes a grid.
using KeptGrid = std::tuple<std::int32_t, std::int32_t, objrt::Window, objrt::ControlSite, std::uint8_t>;

// The steps of one creation; false when no control site could be made.
bool CreateGridControl(GridCreateRecord& create) {
  ModuleStorage& s = Storage();
  // Each field set from here on belongs to the grid being made, and CreateGrid puts back the
  // earlier values when no control site results.
  s.EventTag = create.EventTag.get();
  s.HostWindow = create.ParentWindow.get();
  // WindowFromHandle
  s.GridWindow = s.WindowCls->fromhandle(static_cast<objrt::Handle>(s.HostWindow));
  objrt::Manager manager = s.P2eMgr->getcurrentmanager();
  manager.initializeole();

  s.MdiChildFlag = 0;
  const std::string className = s.GridWindow.classname().getvaluewithsize(8);
  // An MDI child host (window class starting with "mdichild") gets the grid in a borderless client
  // pane of the child. The child's grandparent becomes the OLE container and the pane becomes the
  // OLE view and, in the end, GridWindow, so the registry and the events key on the pane.
  if (className.compare(0, 8, "mdichild") == 0) {
    s.MdiChildFlag = 1;
    const objrt::Window child = s.GridWindow;
    s.GridWindow = child.getancestor().getancestor();
    if (!s.GridWindow.iscontainer()) s.GridWindow.makeolecontainer();
    objrt::Pane pane = objrt::Window(child).defineclientpane(child);
    pane.noborder();
    // The pane scales up the host's Left/Top and Width/Height before they set the pane's
    // rectangle.
    std::int32_t x = create.Left.get(), y = create.Top.get();
    pane.scalexyup(x, y);
    std::int32_t w = create.Width.get(), h = create.Height.get();
    pane.scalexyup(w, h);
    pane.setrectangle(x, y, w, h);
    pane.makeoleview(s.GridWindow, nullptr);
    s.GridWindow = pane;
  } else if (!s.GridWindow.iscontainer()) {
    s.GridWindow.makeolecontainer();
    s.GridWindow.removebasicapiflags(kClipChildrenStyle);
  }
  s.GridWindow.showobjects(0);

  // A nonzero StreamLength rebuilds the control from the memory stream at StreamAddress. With 0, a
  // new control is made from ControlClass followed by 175 spaces.
  if (create.StreamLength.get() != 0) {
    const objrt::Stream stream =
        s.OleStm->frommemory(create.StreamLength.get(), static_cast<objrt::Handle>(create.StreamAddress.get()));
    s.GridControl = s.OleCtlSt->fromstream(s.GridWindow, stream);
  } else {
    std::string text(create.ControlClass, sizeof create.ControlClass);
    text.append(175, ' ');
    s.GridControl = s.OleCtlSt->new_(s.GridWindow, s.CharArry->withvalue(text));
  }
  // ControlRef 0 tells the host that no grid was made.
  if (s.GridControl.isNull()) {
    std::fprintf(stderr, "quilmera: Cquilmera made no grid in window %d\n", s.HostWindow);
    create.ControlRef.set(0);
    return false;
  }

  // Binding also registers the grid under GridWindow's handle, so it has to follow the final
  // choice of GridWindow above.
  BindGridEvents(create);
  s.GridControl.show();
  std::int32_t x = create.Left.get(), y = create.Top.get();
  // In the MDI case the pane already sits at Left/Top, so the control starts at the pane's own
  // origin.
  if (s.MdiChildFlag == 1) x = y = 0;
  s.GridControl.setrectangle(x, y, create.Width.get(), create.Height.get());
  s.GridControl.getcontrolwindow().placeonbottom();
  // SizeGrid later turns this handle in ControlRef back into the control site.
  create.ControlRef.set(static_cast<std::int32_t>(s.GridControl.handle()));
  return true;
}

}  // namespace

GridRecord* GridRecordAt(std::int32_t blockHandle) {
  const std::span<char> block = objrt::blockOf(static_cast<objrt::Handle>(blockHandle));
  // A block shorter than a whole GridRecord gives null rather than a pointer whose fields run past
  // the block's end.
  if (block.size() < sizeof(GridRecord)) return nullptr;
  return reinterpret_cast<GridRecord*>(block.data());
}

void CreateGrid(GridCreateRecord& create) {
  ModuleStorage& s = Storage();
  // A creation that makes no grid leaves the grid the module keeps as it was: working,
  // and the one the commands and events serve.
  const KeptGrid kept{s.EventTag, s.HostWindow, s.GridWindow, s.GridControl, s.MdiChildFlag};
  if (!CreateGridControl(create)) {
    std::tie(s.EventTag, s.HostWindow, s.GridWindow, s.GridControl, s.MdiChildFlag) = kept;
    return;
  }
  // Only a successful creation replaces the domain and its current cell, row, column and cell
  // sets, which every command then uses.
  s.GridDomain = s.GridControl.getdomainobject();
  s.GridCurrentCell = s.GridDomain.getcurcell();
  s.GridRowSet = s.GridDomain.getrowset();
  s.GridColumnSet = s.GridDomain.getcolumnset();
  s.GridCellSet = s.GridDomain.getcellset();
}

void RegisterGrid(const GridCreateRecord& create) {
  ModuleStorage& s = Storage();
  // RegistryCreated starts at 1, so the dictionary is built on the first registration only and is
  // shared by all later grids.
  if (s.RegistryCreated == 1) {
    const objrt::ValueClass valueClass = s.Comp5->newclass(4);
    const objrt::AssociationClass associations = s.Associtn->newclass(nullptr, valueClass);
    s.GridRegistry = s.Dictinry->ofassociations(associations, 32);
    s.RegistryCreated = 0;
  }
  // The entry is stored even when the address fails the check below, which only reports it.
  // FindGridRecord then returns null for this window.
  s.GridRegistry.atput(s.GridWindow.handle(), create.GridRecordAddress.get());
  if (GridRecordAt(create.GridRecordAddress.get()) == nullptr) {
    std::fprintf(stderr,
                 "quilmera: Cquilmera: GridRecordAddress %d is not a registered block of a whole GridRecord; "
                 "the grid's events will find no GridRecord\n",
                 create.GridRecordAddress.get());
  }
}

void SizeGrid(GridCreateRecord& create) {
  // GetOrSetGridRectangle, on the GridRecord whose handle creation registered.
  GridRecord* record = GridRecordAt(create.GridRecordAddress.get());
  if (record == nullptr) {
    std::fprintf(stderr, "quilmera: Rquilmera: GridRecordAddress %d is not a GridRecord block; nothing done\n",
                 create.GridRecordAddress.get());
    return;
  }
  objrt::ControlSite control = objrt::ControlSite::fromHandle(static_cast<objrt::Handle>(create.ControlRef.get()));
  std::int32_t x = record->GridLeft.get(), y = record->GridTop.get();
  std::int32_t w = record->GridWidth.get(), h = record->GridHeight.get();
  // ParentWindow 0 asks for the control's current rectangle, which is copied into the GridRecord.
  // Any other value moves the control to the GridRecord's rectangle.
  if (create.ParentWindow.get() == 0) {
    control.getrectangle(x, y, w, h);
    record->GridLeft.set(x);
    record->GridTop.set(y);
    record->GridWidth.set(w);
    record->GridHeight.set(h);
  } else {
    control.setrectangle(x, y, w, h);
  }
}

}  // namespace quilmod
