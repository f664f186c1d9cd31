#pragma once
// Program-wide services of the forms layer: Qt's texts in Italian, the program's title,
// message boxes with an OK button only, the busy cursor, the beep and the end of the
// program. The boxes, the beep and the end go through a hook that tests replace, so that
// no test ever waits on a modal box or ends its own process.
#include <functional>
#include <string>

namespace forms {

// Qt's own texts (the text boxes' context menu, the buttons of message boxes, ...) in
// Italian, as every other text of the programs: Qt's Italian translations, from Qt's
// translations folder (Debian's qt6-translations-l10n). Call once the application exists.
// False, after a line on stderr that names the file, when they cannot be loaded; Qt's
// texts then stay English and the program goes on.
bool loadQtItalianTranslations();

// The title that message boxes show when they name none of their own.
void setProgramTitle(const std::string& title);
const std::string& programTitle();

// A modal message box with the text, an OK button only and no icon. An empty title
// means the program's title. Returns when the box is closed.
void MsgBox(const std::string& text, const std::string& title = {});

using MsgBoxHook = std::function<void(const std::string& text, const std::string& title)>;
// Replaces the real box; the hook gets the title already resolved. An empty hook restores it.
void setMsgBoxHook(MsgBoxHook hook);

// The busy cursor over every window of the program while it lives, for a long task that
// holds the user-interface thread (a print run); the cursor before it comes back at its
// end. A message box shown meanwhile has the normal cursor.
class BusyCursor {
 public:
  BusyCursor();
  ~BusyCursor();
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

// The system beep.
void Beep();
void setBeepHook(std::function<void()> hook);

// Ends the program at once: every window is hidden, nothing of the program runs
// afterwards (user actions are ignored) and the event loop returns. Tests replace the
// hook to see the end without leaving the process; programEnded() reports it either way.
void EndProgram();
void setEndProgramHook(std::function<void()> hook);
bool programEnded();
// Test helper: a new run of the program may begin.
void resetProgramEnded();

}  // namespace forms
