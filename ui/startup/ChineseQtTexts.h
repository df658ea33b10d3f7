// Qt's own texts in Chinese, like the rest of the program: the file dialog's "打开" and "取消", the
// standard buttons, the menus of text fields. Qt ships them as translation catalogues (Debian's
// qt6-translations-l10n); without them Qt's texts stay English and the program still runs.
#pragma once

#include <QLocale>

class QTranslator;

namespace lumiset::ui {

// While it lives: Qt's Chinese catalogue installed in the application, and Chinese the default locale
// (dates, sizes and file type names in the dialogs). Both are taken back when it goes.
class ChineseQtTexts {
public:
    ChineseQtTexts();
    ~ChineseQtTexts();
    ChineseQtTexts(const ChineseQtTexts&) = delete;
    ChineseQtTexts& operator=(const ChineseQtTexts&) = delete;

    // False when Qt's catalogue is not installed: Qt's texts stay English.
    bool installed() const { return translator_ != nullptr; }

private:
    QLocale previous_;
    QTranslator* translator_ = nullptr;
};

} // namespace lumiset::ui
