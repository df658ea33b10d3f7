#include "production/Production.h"

#include <gtest/gtest.h>

namespace lumiset {
namespace {

// A reader that shows the log as it grows sees every line once, also after the oldest ones went.
TEST(ProductionLog, AReaderGetsEachNewLineOnceAndTheLogKeepsTheNewest32000) {
    ProductionLog log;
    EXPECT_TRUE(log.linesAfter(0).isEmpty());
    log.append(QStringLiteral("a"));
    log.append(QStringLiteral("b"));
    EXPECT_EQ(log.linesAfter(0), QStringList({"a", "b"}));
    EXPECT_EQ(log.linesAfter(1), QStringList({"b"}));
    EXPECT_TRUE(log.linesAfter(2).isEmpty());
    for (int i = 0; i < 32000; ++i)
        log.append(QString::number(i));
    EXPECT_EQ(log.appended(), 32002);
    EXPECT_EQ(log.lines().size(), 32000);
    EXPECT_EQ(log.lines().first(), QStringLiteral("0"));
    EXPECT_EQ(log.linesAfter(2).size(), 32000);
    EXPECT_EQ(log.linesAfter(31999), QStringList({"31997", "31998", "31999"}));
    EXPECT_EQ(log.linesAfter(0).first(), QStringLiteral("0")) << "lines gone are gone";
}

} // namespace
} // namespace lumiset
