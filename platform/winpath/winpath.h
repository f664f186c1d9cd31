#pragma once
// Windows file names on Linux.
//
// The programs build Windows names ("C:\quintrlw\temp\sperlinw.tqw", "O:\TREMALK4\dorn01.BIN").
// toLinux() is the one place where such a name becomes a Linux path:
//  - drive X: is the folder named by QUINTREL_DRIVE_X when set, else $QUINTREL_ROOT/x
//    (QUINTREL_ROOT defaults to $HOME/.quintrel);
//  - backslashes (and slashes) separate components;
//  - each component matches an existing directory entry case-insensitively, an exact
//    match first, as Windows does; a component that matches no entry as written is
//    matched the same way in its UTF-8 form, converted from the host code page (a
//    folder "t\xC3\xA9" for "t\xE9" in Windows-1252); a component that does not exist
//    keeps its spelling and so do all after it. Nothing is created here.
//  - a name that starts with '/' is a Linux path and is returned as it stands;
//  - a name without a drive is relative to the working folder, with the same matching.
#include <string>
#include <string_view>

namespace winpath {

std::string toLinux(std::string_view windowsName);

// The folder that stands for drive `letter` (either case), without case matching.
std::string driveFolder(char letter);

}  // namespace winpath
