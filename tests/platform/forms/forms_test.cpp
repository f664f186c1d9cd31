// The forms run-time's event model, driven headless.
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include "platform/forms/Controls.h"
#include "platform/forms/Keys.h"
#include "platform/forms/Services.h"
#include "platform/forms/Twips.h"
#include "platform/forms/Window.h"
#include "tests/support/QtApp.h"

namespace {

QApplication& app() { return quintrel_test::qtApp<QApplication>(); }

// A small window: key preview clears every key after noting it; F2 moves the focus away.
class TestForm : public forms::Window {
 public:
  TestForm()
      : Window("TestForm"),
        box(*this, widget(), "Box"),
        other(*this, widget(), "Other"),
        button(*this, widget(), "Button"),
        bar(*this, widget(), "Bar", forms::ScrollBar::Orientation::Vertical),
        list(*this, widget(), "List"),
        updown(*this, widget(), "UpDown") {
    setClientSize(4000, 3000);
    box.move(0, 0, 1500, 300);
    other.move(0, 400, 1500, 300);
    button.move(0, 800, 1500, 375);
    bar.move(3600, 0, 255, 2500);
    list.move(1600, 0, 1000, 315);
    for (const char* item : {"30", "50", "95"}) list.addItem(item);
    updown.setRange(0, 100);
    box.onKeyPress = [this](int& c) {
      pressed.push_back(c);
      if (c == 'x') c = 0;    // dropped
      if (c == 'u') c = 'U';  // changed
    };
  }
  forms::TextBox box;
  forms::TextBox other;
  forms::CommandButton button;
  forms::ScrollBar bar;
  forms::ComboBox list;
  forms::UpDown updown;
  bool clearKeys = true;
  std::vector<int> keyDowns;
  std::vector<int> pressed;
  std::vector<std::string> events;

 protected:
  void designValues() override {
    box.setText("design");
    updown.setValue(0);
    events.push_back("design");
  }
  void Form_Load() override { events.push_back("load"); }
  void Form_Unload() override { events.push_back("unload"); }
  void Form_Resize() override {
    events.push_back("resize " + std::to_string(static_cast<int>(width())) + "x" +
                     std::to_string(static_cast<int>(height())));
  }
  void Form_KeyDown(int& keyCode, int shift) override {
    keyDowns.push_back(keyCode * 10 + shift);
    if (keyCode == forms::vk::F2) other.SetFocus();
    if (clearKeys) keyCode = 0;
  }
};

class FormsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app();
    forms::resetProgramEnded();
    forms::setProgramTitle("Prova");
    forms::setMsgBoxHook(
        [this](const std::string& text, const std::string& title) { boxes.push_back(title + ": " + text); });
    forms::setBeepHook([this] { ++beeps; });
    forms::setEndProgramHook([] {});
  }
  void TearDown() override {
    forms::setMsgBoxHook({});
    forms::setBeepHook({});
    forms::setEndProgramHook({});
  }
  std::vector<std::string> boxes;
  int beeps = 0;
};

TEST_F(FormsTest, KeyPreviewClearsTheKeyButTypedCharactersStillReachTheBox) {
  TestForm form;
  form.setKeyPreview(true);
  form.Show();
  form.box.SetFocus();
  form.box.setText("");
  form.typeText("12x3\b");
  EXPECT_EQ(form.box.text(), "12");  // x dropped by the handler, Backspace applied
  EXPECT_EQ(form.pressed, (std::vector<int>{'1', '2', 'x', '3', 8}));
  EXPECT_EQ(form.keyDowns.size(), 5u);
  // A key the handler clears is not left for native handling; one it keeps is.
  EXPECT_FALSE(form.keyStroke(forms::vk::Delete));
  form.clearKeys = false;
  EXPECT_TRUE(form.keyStroke(forms::vk::Delete));
  // Without key preview the window's handler sees nothing.
  form.setKeyPreview(false);
  form.keyDowns.clear();
  form.typeText("4");
  EXPECT_TRUE(form.keyDowns.empty());
  EXPECT_EQ(form.box.text(), "124");
}

// The edit box does its own editing with what KeyPress lets through, real keys and typed
// characters alike, and keeps its length limit however the text comes in.
TEST_F(FormsTest, TheBoxEditsWithWhatKeyPressLetsThroughWithinItsLength) {
  TestForm form;
  form.setKeyPreview(true);
  form.box.setMaxLength(3);
  form.Show();
  form.box.SetFocus();
  form.box.setText("");
  QWindow* native = form.widget()->windowHandle();
  for (Qt::Key key : {Qt::Key_A, Qt::Key_X, Qt::Key_B}) QTest::keyClick(native, key);
  EXPECT_EQ(form.box.text(), "ab");
  form.typeText("u");  // changed by KeyPress into U
  EXPECT_EQ(form.box.text(), "abU");
  form.typeText("c");
  QTest::keyClick(native, Qt::Key_D);
  EXPECT_EQ(form.box.text(), "abU");  // full
  QTest::keyClick(native, Qt::Key_Backspace);
  EXPECT_EQ(form.box.text(), "ab");
  QApplication::clipboard()->setText("12345");
  form.box.setText("");
  form.keyStroke('V', forms::CtrlMask, 22);  // Ctrl+V reaches KeyPress, then pastes
  EXPECT_EQ(form.pressed.back(), 22);
  EXPECT_EQ(form.box.text(), "123");
  form.box.setText("");
  static_cast<QLineEdit*>(form.box.widget())->paste();  // the context menu's paste
  EXPECT_EQ(form.box.text(), "123");
  form.box.setText("9");
  static_cast<QLineEdit*>(form.box.widget())->insert("87654");  // what a drop inserts
  EXPECT_EQ(form.box.text(), "987");
}

TEST_F(FormsTest, TypedCharacterGoesNowhereWhenTheHandlerMovesTheFocus) {
  TestForm form;
  form.setKeyPreview(true);
  form.Show();
  form.box.SetFocus();
  form.box.setText("");
  form.keyStroke(forms::vk::F2, 0, 'q');
  EXPECT_EQ(form.box.text(), "");
  EXPECT_TRUE(form.other.hasFocus());
}

TEST_F(FormsTest, RealKeyEventsTakeTheSamePath) {
  TestForm form;
  form.setKeyPreview(true);
  form.Show();
  form.box.SetFocus();
  form.box.setText("");
  QWindow* native = form.widget()->windowHandle();
  ASSERT_NE(native, nullptr);
  QTest::keyClick(native, Qt::Key_7);
  QTest::keyClick(native, Qt::Key_X, Qt::NoModifier);  // 'x' dropped by the handler
  QTest::keyClick(native, Qt::Key_PageDown, Qt::ControlModifier);
  EXPECT_EQ(form.box.text(), "7");
  // Ctrl is a key-down of its own, as on Windows.
  EXPECT_EQ(form.keyDowns, (std::vector<int>{'7' * 10, 'X' * 10, forms::vk::Control * 10 + forms::CtrlMask,
                                             forms::vk::Next * 10 + forms::CtrlMask}));
}

// Enter presses the command button that has the focus, as Space does, by the real key and
// by the key stroke alike; a key preview that clears the key keeps it from the button.
TEST_F(FormsTest, EnterPressesTheFocusedButton) {
  TestForm form;
  int clicks = 0;
  form.button.onClick = [&] { ++clicks; };
  form.Show();
  form.SetFocus();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.widget()));
  form.button.SetFocus();
  ASSERT_TRUE(form.button.hasFocus());
  const struct {
    bool preview, clear;
    int key;
    int clicks;
  } cases[] = {{false, false, Qt::Key_Return, 1},
               {false, false, Qt::Key_Enter, 1},
               {true, false, Qt::Key_Return, 1},
               {true, true, Qt::Key_Return, 0}};
  for (const auto& c : cases) {
    form.setKeyPreview(c.preview);
    form.clearKeys = c.clear;
    clicks = 0;
    QTest::keyClick(form.widget()->windowHandle(), static_cast<Qt::Key>(c.key));
    EXPECT_EQ(clicks, c.clicks) << "real key " << c.key << " preview " << c.preview << " clear " << c.clear;
    clicks = 0;
    form.keyStroke(forms::vk::Return, 0, '\r');
    EXPECT_EQ(clicks, c.clicks) << "key stroke, preview " << c.preview << " clear " << c.clear;
  }
  form.box.SetFocus();  // Enter in a text box presses no button
  clicks = 0;
  form.setKeyPreview(false);
  QTest::keyClick(form.widget()->windowHandle(), Qt::Key_Return);
  EXPECT_EQ(clicks, 0);
}

TEST_F(FormsTest, KeysTypeTheCharactersWindowsTypes) {
  const struct {
    int qtKey;
    int text;
    int character;
  } cases[] = {
      {Qt::Key_A, 'a', 'a'},    {Qt::Key_7, '7', '7'},     {Qt::Key_Return, 13, 13},
      {Qt::Key_Enter, 13, 13},  {Qt::Key_Backspace, 8, 8}, {Qt::Key_Escape, 27, 27},
      {Qt::Key_Delete, 127, 0}, {Qt::Key_PageDown, 0, 0},  {Qt::Key_F3, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(forms::characterFromQt(c.qtKey, c.text), c.character) << std::hex << c.qtKey;
  }
  // A real Delete (Qt gives it the text DEL) reaches the handlers as a key-down only: no
  // KeyPress, nothing put into the box.
  TestForm form;
  form.setKeyPreview(true);
  form.Show();
  form.box.SetFocus();
  form.box.setText("12");
  QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(QChar(0x7f)));
  QCoreApplication::sendEvent(form.widget()->windowHandle(), &del);
  EXPECT_EQ(form.keyDowns, std::vector<int>{forms::vk::Delete * 10});
  EXPECT_TRUE(form.pressed.empty());
  EXPECT_EQ(form.box.text(), "12");
}

TEST_F(FormsTest, ValuesSetInCodeRaiseTheirEventsAsTheUserDoes) {
  TestForm form;
  int changes = 0, clicks = 0, updowns = 0;
  form.bar.setRange(0, 16000);
  form.bar.onChange = [&] { ++changes; };
  form.list.onClick = [&] { ++clicks; };
  form.updown.onChange = [&] { ++updowns; };
  form.Show();
  form.bar.setValue(1000);
  form.bar.setValue(1000);   // no change, no event
  form.bar.setValue(99999);  // kept in range
  EXPECT_EQ(form.bar.value(), 16000);
  EXPECT_EQ(changes, 2);
  form.list.setListIndex(2);
  EXPECT_EQ(form.list.text(), "95");
  form.list.userSelect(0);
  EXPECT_EQ(clicks, 2);
  form.updown.userUp();
  form.updown.userUp();
  form.updown.userDown();
  form.updown.setValue(0);
  EXPECT_EQ(updowns, 4);
  EXPECT_EQ(form.updown.value(), 0);
  // Dragging the thumb raises Scroll at every step and one Change when it is let go.
  int scrolls = 0;
  form.bar.onScroll = [&] { ++scrolls; };
  changes = 0;
  form.bar.userDrag(200);
  form.bar.userDrag(300);
  form.bar.userEndDrag();
  EXPECT_EQ(scrolls, 2);
  EXPECT_EQ(changes, 1);
}

TEST_F(FormsTest, AFrameHidesWhatLiesBehindIt) {
  forms::Window form("FrameForm");
  form.setClientSize(3000, 3000);
  forms::StatusBar behind(form, form.widget(), "Behind");
  behind.move(0, 0, 3000, 3000);
  QPalette red = behind.widget()->palette();
  red.setColor(QPalette::Window, Qt::red);
  behind.widget()->setPalette(red);
  behind.widget()->setAutoFillBackground(true);
  forms::Frame frame(form, form.widget(), "Frame");
  frame.move(0, 0, 3000, 3000);
  form.Show();
  const QImage shot = form.widget()->grab().toImage();
  EXPECT_NE(shot.pixelColor(shot.width() / 2, shot.height() / 2), QColor(Qt::red));
}

TEST_F(FormsTest, DisabledOrHiddenControlsTakeNoUserInput) {
  TestForm form;
  int clicks = 0;
  form.button.onClick = [&] { ++clicks; };
  form.button.userClick();  // window not shown yet
  form.Show();
  form.button.userClick();
  form.button.setEnabled(false);
  form.button.userClick();
  form.button.setEnabled(true);
  form.setEnabled(false);
  form.button.userClick();
  form.setEnabled(true);
  form.button.setVisible(false);
  form.button.userClick();
  EXPECT_EQ(clicks, 1);
}

// A wheel step over a list changes its selection only while the list has the keyboard
// focus; otherwise it does nothing to it (nor does it take the focus).
TEST_F(FormsTest, TheWheelChangesAListOnlyWhileItHasTheFocus) {
  TestForm form;
  form.Show();
  form.SetFocus();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.widget()));
  form.list.setListIndex(1);
  int clicks = 0;
  form.list.onClick = [&] { ++clicks; };
  const QPoint centre = form.list.widget()->mapTo(form.widget(), form.list.widget()->rect().center());
  ASSERT_EQ(form.widget()->childAt(centre), form.list.widget());
  const struct {
    forms::Control* focus;
    int delta;
    int index;
  } cases[] = {{&form.box, -120, 1}, {&form.box, 120, 1}, {&form.list, -120, 2}, {&form.list, 120, 1}};
  for (const auto& c : cases) {
    c.focus->SetFocus();
    form.wheel(c.delta, Qt::NoModifier, centre);
    EXPECT_EQ(form.list.listIndex(), c.index) << c.focus->name() << " " << c.delta;
    EXPECT_TRUE(c.focus->hasFocus()) << c.focus->name() << " " << c.delta;
  }
  EXPECT_EQ(clicks, 2);
}

// The wheel goes to the list that has the keyboard focus wherever the pointer is, as the
// platform sends it to the focused control: one step, once.
TEST_F(FormsTest, TheWheelGoesToTheFocusedListWhereverThePointerIs) {
  TestForm form;
  form.Show();
  form.SetFocus();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.widget()));
  form.list.setListIndex(0);
  form.list.SetFocus();
  const QPoint overBox = form.box.widget()->mapTo(form.widget(), form.box.widget()->rect().center());
  form.wheel(-120, Qt::NoModifier, overBox);
  EXPECT_EQ(form.list.listIndex(), 1);
  form.wheel(120, Qt::NoModifier, QPoint(5, 2900));  // over the window's empty corner
  EXPECT_EQ(form.list.listIndex(), 0);
  EXPECT_TRUE(form.list.hasFocus());
}

TEST_F(FormsTest, LoadOnFirstShowUnloadAndLoadAgain) {
  TestForm form;
  form.Show();
  form.box.setText("typed");
  form.Hide();
  form.Show();  // still loaded: nothing runs again
  EXPECT_EQ(form.box.text(), "typed");
  form.userClose();
  EXPECT_FALSE(form.loaded());
  EXPECT_FALSE(form.visible());
  form.Show();
  EXPECT_EQ(form.box.text(), "design");
  // The outer size is the design inside size plus the platform's frame.
  const std::string resize = "resize " + std::to_string(static_cast<int>(form.width())) + "x" +
                             std::to_string(static_cast<int>(form.height()));
  EXPECT_GE(form.width(), 4000);
  EXPECT_EQ(form.clientWidth(), 4000);
  EXPECT_EQ(form.events, (std::vector<std::string>{"design", "load", resize, "unload", "design", "load", resize}));
}

TEST_F(FormsTest, ResizeReportsTheOuterSizeInTwips) {
  TestForm form;
  form.Show();
  form.events.clear();
  form.userResize(2501, 2600);
  EXPECT_EQ(form.width(), 2501);
  EXPECT_EQ(form.height(), 2600);
  // A resize by the platform (the user dragging the border) raises the event too.
  form.widget()->resize(300, 200);
  QApplication::processEvents();
  ASSERT_EQ(form.events.size(), 2u);
  EXPECT_EQ(form.clientWidth(), forms::twipsX(300));
  EXPECT_EQ(form.clientHeight(), forms::twipsY(200));
  EXPECT_EQ(form.events[1], "resize " + std::to_string(static_cast<int>(form.width())) + "x" +
                                std::to_string(static_cast<int>(form.height())));
}

TEST_F(FormsTest, MessageBoxesBeepAndEndGoThroughTheirHooks) {
  forms::MsgBox("Testo");
  forms::MsgBox("Altro", "Titolo");
  forms::Beep();
  EXPECT_EQ(boxes, (std::vector<std::string>{"Prova: Testo", "Titolo: Altro"}));
  EXPECT_EQ(beeps, 1);
  TestForm form;
  form.Show();
  int clicks = 0;
  form.button.onClick = [&] { ++clicks; };
  forms::EndProgram();
  EXPECT_TRUE(forms::programEnded());
  form.button.userClick();  // nothing of the program runs after its end
  EXPECT_EQ(clicks, 0);
}

// The texts that Qt draws itself are Italian once its translations are loaded.
TEST_F(FormsTest, QtsOwnTextsAreItalian) {
  ASSERT_TRUE(forms::loadQtItalianTranslations());
  EXPECT_TRUE(forms::loadQtItalianTranslations());  // once is enough
  QLineEdit edit;
  std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
  QStringList texts;
  for (QAction* a : menu->actions()) {
    if (!a->isSeparator()) texts << a->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
  }
  for (const char* italian : {"Annulla", "Taglia", "Copia", "Incolla"}) {
    EXPECT_TRUE(texts.contains(QString::fromUtf8(italian))) << italian << " in " << texts.join(", ").toStdString();
  }
  QMessageBox box(QMessageBox::NoIcon, "t", "x", QMessageBox::Ok | QMessageBox::Cancel);
  EXPECT_EQ(box.button(QMessageBox::Cancel)->text().remove(QLatin1Char('&')), "Annulla");
}

TEST_F(FormsTest, TwipsFollowTheScreen) {
  EXPECT_DOUBLE_EQ(forms::twipsPerPixelX(), 1440.0 / app().primaryScreen()->logicalDotsPerInchX());
  forms::setScreenWidthTwipsForTests(15360);
  EXPECT_EQ(forms::screenWidthTwips(), 15360);
  forms::setScreenWidthTwipsForTests(0);
  EXPECT_EQ(forms::screenWidthTwips(), forms::twipsX(app().primaryScreen()->geometry().width()));
}

TEST_F(FormsTest, KeyCodesFollowTheWindowsNumbers) {
  EXPECT_EQ(forms::keyCodeFromQt(Qt::Key_F1), 112);
  EXPECT_EQ(forms::keyCodeFromQt(Qt::Key_F3), 114);
  EXPECT_EQ(forms::keyCodeFromQt(Qt::Key_Escape), 27);
  EXPECT_EQ(forms::keyCodeFromQt(Qt::Key_PageUp), 33);
  EXPECT_EQ(forms::keyCodeFromQt(Qt::Key_Down), 40);
  EXPECT_EQ(forms::shiftStateFromQt(Qt::ControlModifier), 2);
  EXPECT_EQ(forms::shiftStateFromQt(Qt::ControlModifier | Qt::ShiftModifier), 3);
}

}  // namespace
