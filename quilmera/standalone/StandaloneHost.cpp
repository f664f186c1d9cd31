/*
 * Stands in for the host application around the grid module. ParseArguments checks and normalises
 * the command line. StandaloneHost blanks its records and registers the GridRecord and the bundled
 * control state as blocks, putting their handles into the create record. start() then makes the
 * grid with Cquilmera and runs "TABE FILL" through the command entry. The inner GridHost window
 * forwards posted user events to printEvent and its resizes to resizeGrid.
 */
#include "quilmera/standalone/StandaloneHost.h"

#include <cstdlib>
#include <cstring>

#include <QResizeEvent>

#include "platform/objrt/ControlState.h"
#include "platform/objrt/GridControl.h"
#include "platform/objrt/HostApi.h"
#include "platform/objrt/Objects.h"
#include "quilmera/ContractGridState.h"
#include "quilmera/quilmera.h"

namespace quilmod::standalone {
namespace {

constexpr std::int32_t kEventTag = 1;

}  // namespace

// The window that holds the grid: it receives the posted user events and passes its
// size on to the grid.
class StandaloneHost::GridHost : public QWidget {
 public:
  explicit GridHost(StandaloneHost& host) : host_(host) {}

 protected:
  void customEvent(QEvent* e) override {
    // Custom events of any other type are ignored.
    if (e->type() == objrt::UserEvent::eventType()) host_.printEvent(static_cast<objrt::UserEvent*>(e)->code());
  }
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    host_.resizeGrid();
  }

 private:
  StandaloneHost& host_;
};

std::optional<Options> ParseArguments(int argc, char** argv, std::string& error) {
  Options o;
  std::vector<std::string> words;
  // "--print" may stand anywhere among the arguments; every other argument counts as a word, and
  // exactly two words are needed.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--print")
      o.print = true;
    else
      words.push_back(arg);
  }
  if (words.size() != 2) {
    error = "usage: quilmera [--print] DATAFOLDER APPLIANCE";
    return std::nullopt;
  }
  o.dataFolder = words[0];
  if (!o.dataFolder.empty() && o.dataFolder.back() != '/' && o.dataFolder.back() != '\\') {
    o.dataFolder += o.dataFolder.find('\\') != std::string::npos ? '\\' : '/';
  }
  if (o.dataFolder.find(' ') != std::string::npos) {
    error = "the data folder \"" + o.dataFolder + "\" holds a blank: the module takes the folder up to its first blank";
    return std::nullopt;
  }
  // This is checked after the separator is added, since the whole string must fit the
  // 150-character field.
  if (o.dataFolder.size() > sizeof(CommonArea::DataFolder)) {
    error = "the data folder \"" + o.dataFolder + "\" is longer than 150 characters";
    return std::nullopt;
  }
  o.appliance = words[1];
  const bool digits = !o.appliance.empty() && o.appliance.find_first_not_of("0123456789") == std::string::npos;
  // Only all-digit codes are padded, so "123" becomes "000000123". Other codes stay as given, and
  // an empty code passes here and is later blank-padded by SetField.
  if (digits && o.appliance.size() < 9) o.appliance.insert(0, 9 - o.appliance.size(), '0');
  if (o.appliance.size() > 9) {
    error = "the appliance code \"" + o.appliance + "\" is longer than 9 characters";
    return std::nullopt;
  }
  return o;
}

bool HasDisplay() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  // rfind at position 0 tests whether the value starts with "offscreen".
  if (platform && std::string(platform).rfind("offscreen", 0) == 0) return false;
  return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

StandaloneHost::StandaloneHost(const Options& options, std::ostream& events)
    : events_(events), gridHost_(new GridHost(*this)) {
  setWindowTitle(QString::fromStdString("quilmera - apparecchio " + options.appliance + " - " + options.dataFolder));
  setCentralWidget(gridHost_);
  resize(1200, 700);

  // Blanking both records first gives every field not set below the space padding the host's
  // records use, including the rest of DataFolder after the copied text.
  std::memset(&hostBlock_, ' ', sizeof hostBlock_);
  std::memset(&record_, ' ', sizeof record_);
  // ParseArguments has already limited the length to the field's 150 characters.
  std::memcpy(record_.HostCommonArea + offsetof(CommonArea, DataFolder), options.dataFolder.data(),
              options.dataFolder.size());
  SetField(record_.ApplianceCode, options.appliance);
  recordHandle_ = objrt_register_block(&record_, sizeof record_);
  stateHandle_ = objrt_register_block(const_cast<char*>(kContractGridState.data()),
                                      static_cast<std::uint32_t>(kContractGridState.size()));

  // Zeroing leaves Left, Top and ControlRef at 0; resizeGrid relies on ControlRef staying 0 until
  // Cquilmera writes it.
  std::memset(&create_, 0, sizeof create_);
  create_.EventTag.set(kEventTag);
  create_.ParentWindow.set(static_cast<std::int32_t>(objrt_register_window(gridHost_)));
  SetField(create_.ControlClass, "");
  create_.StreamAddress.set(static_cast<std::int32_t>(stateHandle_));
  create_.StreamLength.set(static_cast<std::int32_t>(kContractGridState.size()));
  create_.GridRecordAddress.set(static_cast<std::int32_t>(recordHandle_));
}

StandaloneHost::~StandaloneHost() {
  objrt_release_handle(recordHandle_);
  objrt_release_handle(stateHandle_);
}

std::int32_t StandaloneHost::start() {
  const QSize size = gridHost_->size();
  create_.Width.set(size.width());
  create_.Height.set(size.height());
  // Cquilmera runs first so that ControlRef is set before the command word is performed.
  Cquilmera(&create_);
  SetField(record_.CommandWord, "TABE FILL");
  return quilmera(&hostBlock_, &record_);
}

objrt::GridControl* StandaloneHost::grid() const {
  return objrt::ControlSite::fromHandle(static_cast<objrt::Handle>(create_.ControlRef.get())).control();
}

std::string StandaloneHost::rowsText() const {
  std::string out;
  const objrt::GridControl* g = grid();
  if (!g) return out;
  for (int r = 0; r < g->table().rows(); ++r) {
    std::string row;
    for (int c = 0; c < g->table().columnCount(); ++c) {
      if (c > 0) row += '\t';
      row += g->table().cellText(r, c);
    }
    out += objrt::HostToQString(row).toStdString() + "\n";
  }
  return out;
}

void StandaloneHost::printEvent(std::uint16_t code) {
  // ChosenCode is printed as all nine characters, padding included, as the record holds it when
  // the event is handled.
  events_ << "event " << code << " ChosenCode=" << std::string(record_.ChosenCode, sizeof record_.ChosenCode)
          << std::endl;
}

void StandaloneHost::resizeGrid() {
  // ControlRef is 0 until Cquilmera has made a grid, and it stays 0 if no grid could be made, so
  // any resize before then is dropped.
  if (create_.ControlRef.get() == 0) return;
  record_.GridLeft.set(0);
  record_.GridTop.set(0);
  record_.GridWidth.set(gridHost_->width());
  record_.GridHeight.set(gridHost_->height());
  Rquilmera(&create_);  // ParentWindow is not 0: the rectangle is set
}

}  // namespace quilmod::standalone
