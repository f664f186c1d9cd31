/*
 * Keeps the program-wide state of the forms layer in file-scope globals: the title, the three
 * hooks and the ended flag. MsgBox, Beep and EndProgram each run their hook when one is set and
 * fall back to Qt otherwise. EndProgram sets the flag before anything else, so it acts only once
 * until resetProgramEnded clears the flag.
 */
#include "platform/forms/Services.h"

#include <cstdio>

#include <QApplication>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>
#include <QWidget>

namespace forms {
namespace {

std::string g_title;
MsgBoxHook g_msgBoxHook;
std::function<void()> g_beepHook;
std::function<void()> g_endHook;
bool g_ended = false;

}  // namespace

bool loadQtItalianTranslations() {
  // Set only after a successful load, so later calls return true without loading again. After a
  // failure it stays null and the next call tries again.
  static QTranslator* translator = nullptr;
  if (translator != nullptr) return true;
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  // Parented to the application object, which deletes it along with itself.
  auto* t = new QTranslator(QCoreApplication::instance());
  if (!t->load(QStringLiteral("qtbase_it"), folder) || !QCoreApplication::installTranslator(t)) {
    std::fprintf(stderr, "Qt's Italian texts cannot be loaded from %s/qtbase_it.qm\n",
                 folder.toLocal8Bit().constData());
    delete t;
    return false;
  }
  translator = t;
  return true;
}

void setProgramTitle(const std::string& title) { g_title = title; }
const std::string& programTitle() { return g_title; }

void MsgBox(const std::string& text, const std::string& title) {
  const std::string shown = title.empty() ? g_title : title;
  if (g_msgBoxHook) {
    g_msgBoxHook(text, shown);
    return;
  }
  QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(shown), QString::fromStdString(text), QMessageBox::Ok,
                  QApplication::activeWindow());
  const bool busy = QApplication::overrideCursor() != nullptr;
  // Pushes an arrow cursor over the busy one for as long as the box is open, then pops it so the
  // busy cursor returns.
  if (busy) QApplication::setOverrideCursor(Qt::ArrowCursor);  // the box is not busy
  box.exec();
  if (busy) QApplication::restoreOverrideCursor();
}

BusyCursor::BusyCursor() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // shown now, before the task takes the thread; no user input is taken meanwhile
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

BusyCursor::~BusyCursor() { QApplication::restoreOverrideCursor(); }

void setMsgBoxHook(MsgBoxHook hook) { g_msgBoxHook = std::move(hook); }

void Beep() {
  if (g_beepHook) {
    g_beepHook();
    return;
  }
  QApplication::beep();
}

void setBeepHook(std::function<void()> hook) { g_beepHook = std::move(hook); }

void EndProgram() {
  if (g_ended) return;
  // Set before the hook runs, so a call made from inside the hook returns at once.
  g_ended = true;
  if (g_endHook) {
    g_endHook();
    return;
  }
  // Every top-level widget is hidden before the running event loop is told to return 0.
  for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
  QCoreApplication::exit(0);
}

void setEndProgramHook(std::function<void()> hook) { g_endHook = std::move(hook); }
bool programEnded() { return g_ended; }
void resetProgramEnded() { g_ended = false; }

}  // namespace forms
