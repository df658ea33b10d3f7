// "软件简介" (F1): what the program does and how an album is made, with the running version, in a window
// of the program's own. It needs no browser and writes no file, so it shows the same on every machine,
// offline and from a read-only installation.
#pragma once

#include "ui/kit/FramedWindow.h"

namespace lumiset::ui {

class AboutWindow : public FramedWindow {
    Q_OBJECT
public:
    explicit AboutWindow(QWidget* parent = nullptr);

    // Shows the window modally over `parent` until the user closes it.
    static void open(QWidget* parent);
};

// The introduction as rich text, naming the running version.
QString AboutText();

} // namespace lumiset::ui
