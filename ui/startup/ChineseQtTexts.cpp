/*
 * Installs Qt's Chinese catalogue and sets Chinese as the default locale for the object's
 * lifetime; the destructor undoes both.
 */
#include "ui/startup/ChineseQtTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace lumiset::ui {

ChineseQtTexts::ChineseQtTexts() {
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    // Dates, sizes and type names follow the program's language, not the machine's.
    QLocale::setDefault(chinese);
    auto translator = std::make_unique<QTranslator>();
    // Ownership passes to translator_ only when loading and installing both succeed; otherwise the
    // unique_ptr frees it and installed() reports false.
    if (translator->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(translator.get()))
        translator_ = translator.release();
}

ChineseQtTexts::~ChineseQtTexts() {
    if (translator_) {
        QCoreApplication::removeTranslator(translator_);
        delete translator_;
    }
    // previous_ was built before the body ran, so it holds the default from before setDefault.
    QLocale::setDefault(previous_);
}

} // namespace lumiset::ui
