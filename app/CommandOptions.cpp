/*
 * Splits a subcommand's arguments into option value lists and positional arguments, then answers
 * typed queries on them. The constructor walks the arguments once: a "--name" makes that option
 * current, each later word joins its list until the next "--", and words seen while no option is
 * current are positional. Every query reads only the map and lists built there. Each one throws an
 * Error with a message for the user when a value is missing, repeated or malformed.
 */
#include "app/CommandOptions.h"

#include "core/Error.h"

namespace lumiset::app {

CommandOptions::CommandOptions(const QStringList& args, const QStringList& known, const QStringList& flags) {
    QString current;
    QString lastFlag;
    for (const QString& arg : args) {
        if (arg.startsWith(QLatin1String("--"))) {
            current = arg.mid(2);
            if (!known.contains(current) && !flags.contains(current))
                throw Error(QStringLiteral("unknown option %1").arg(arg));
            // operator[] inserts an empty list, so has() is true at once, even for an option that
            // never gets a value; the check after the loop rejects that case for every non-flag.
            values_[current]; // present, perhaps without values
            // Only a flag is remembered, so a word right after "--yes" can later be reported as a
            // value the flag does not take rather than as a plain surplus argument.
            lastFlag = flags.contains(current) ? arg : QString();
            if (flags.contains(current))
                current.clear();
        } else if (current.isEmpty()) {
            positional_.append(arg);
            flagBefore_.append(lastFlag);
            // Cleared after the first word, so only the first positional argument after a flag is
            // tied to it.
            lastFlag.clear();
        } else {
            values_[current].append(arg);
        }
    }
    // For example, "--save" as the last argument leaves an empty list and throws here, after the
    // whole list has been read.
    for (auto it = values_.begin(); it != values_.end(); ++it)
        if (it.value().isEmpty() && !flags.contains(it.key()))
            throw Error(QStringLiteral("option --%1 needs a value").arg(it.key()));
}

void CommandOptions::requirePositional(int count, const QString& missing) const {
    if (positional_.size() < count)
        throw Error(missing);
    if (positional_.size() == count)
        return;
    // Only the first surplus argument is named, and it is named together with the flag before it
    // when there was one.
    const QString& extra = positional_.at(count);
    const QString& flag = flagBefore_.at(count);
    if (!flag.isEmpty())
        throw Error(QStringLiteral("%1 不带值，多余的参数“%2”").arg(flag, extra));
    throw Error(QStringLiteral("多余的参数“%1”").arg(extra));
}

QString CommandOptions::value(const QString& name, const QString& fallback) const {
    const QStringList v = values_.value(name);
    // Both "--save a b" and "--save a --save b" put two values in the same list, so both throw
    // here.
    if (v.size() > 1)
        throw Error(QStringLiteral("option --%1 takes one value").arg(name));
    return v.isEmpty() ? fallback : v.first();
}

QString CommandOptions::required(const QString& name) const {
    const QString v = value(name);
    if (v.isEmpty())
        throw Error(QStringLiteral("option --%1 is required").arg(name));
    return v;
}

QList<int> CommandOptions::integers(const QString& name) const {
    QList<int> out;
    for (const QString& text : values_.value(name)) {
        bool ok = false;
        const int n = text.toInt(&ok);
        // A negative number is refused with the same message as text that is not a number.
        if (!ok || n < 0)
            throw Error(QStringLiteral("option --%1: “%2” is not a whole number").arg(name, text));
        out.append(n);
    }
    return out;
}

QSize CommandOptions::size(const QString& name, QSize fallback) const {
    const QString text = value(name);
    if (text.isEmpty())
        return fallback;
    // "800x450" splits into "800" and "450". An upper-case X or a third part fails the check
    // below.
    const QStringList parts = text.split(u'x');
    bool okW = false, okH = false;
    const int w = parts.value(0).toInt(&okW);
    const int h = parts.value(1).toInt(&okH);
    // Accepted widths run from 16 to 7680 and heights from 16 to 4320, both ends included.
    if (parts.size() != 2 || !okW || !okH || w < 16 || h < 16 || w > 7680 || h > 4320)
        throw Error(QStringLiteral("option --%1: “%2” is not a size like 800x450").arg(name, text));
    return {w, h};
}

} // namespace lumiset::app
