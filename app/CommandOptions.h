// Options of the headless subcommands: "--name value…" groups, each value list running to the next
// option. Unknown options and missing values are errors with a message for the user.
#pragma once

#include <QMap>
#include <QSize>
#include <QStringList>

namespace lumiset::app {

class CommandOptions {
public:
    // `known` lists the accepted option names without dashes; `flags` those that take no value.
    CommandOptions(const QStringList& args, const QStringList& known, const QStringList& flags = {});

    const QStringList& positional() const { return positional_; }
    // Throws `missing` when fewer than `count` arguments stand outside the options, and an error naming
    // the first extra one when more do (a value given to an option that takes none, too).
    void requirePositional(int count, const QString& missing) const;
    bool has(const QString& name) const { return values_.contains(name); }
    QStringList values(const QString& name) const { return values_.value(name); }
    // The single value of an option, or `fallback`; throws when given more than once.
    QString value(const QString& name, const QString& fallback = {}) const;
    QString required(const QString& name) const;
    QList<int> integers(const QString& name) const;
    QSize size(const QString& name, QSize fallback) const; // "WxH"

private:
    QStringList positional_;
    QStringList flagBefore_; // for each positional argument, the flag right before it, if any
    QMap<QString, QStringList> values_;
};

} // namespace lumiset::app
