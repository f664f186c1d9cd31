#pragma once
// The pictures that buttons show instead of a caption: simple drawings made here or the
// toolkit's standard icons. No image file is read.
#include <QIcon>

namespace forms {

enum class ButtonPicture {
  Printer,
  Grid,
  FirstPage,
  PreviousPage,
  NextPage,
  LastPage,
  Exit,
  Help,
  Refresh,
  Reset,
};

QIcon buttonPicture(ButtonPicture kind);

}  // namespace forms
