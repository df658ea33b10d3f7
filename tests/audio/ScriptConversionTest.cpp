/*
 * Checks conversion of Chinese text between simplified and traditional script. It uses both the
 * one-call form that takes a script word and the paired ToSimplified and ToTraditional helpers. A
 * converter whose configuration cannot be found must leave text unchanged, and converting from
 * several threads at once must give the same results as converting on one.
 */
#include "audio/ScriptConversion.h"
#include "tests/support/CaseNames.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace lumiset;

namespace {

struct ScriptCase {
    const char* name;
    QString text;
    QString scriptWord;
    QString expected;
};

class ScriptConversion : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ScriptConversion, ConvertsToTheNamedScript) {
    const ScriptCase& c = GetParam();
    EXPECT_EQ(ConvertToScript(c.text, c.scriptWord), c.expected);
}

// The script word must match exactly. An empty or capitalised word such as "Fanti" converts
// nothing. QStringLiteral keeps the embedded null inside the string's length, so conversion must
// carry on past it. Latin letters and digits pass through as they are.
INSTANTIATE_TEST_SUITE_P(
    Lyrics, ScriptConversion,
    ::testing::Values(ScriptCase{"SimplifiedToTraditional", "简体", "fanti", "簡體"},
                      ScriptCase{"TraditionalToSimplified", "簡體", "jianti", "简体"},
                      ScriptCase{"ByPhrase", "头发很长", "fanti", "頭髮很長"}, // 发 is 髮 here, not 發
                      ScriptCase{"AlreadySimplified", "甜蜜蜜 像糖一样", "jianti", "甜蜜蜜 像糖一样"},
                      ScriptCase{"LatinAndDigitsKept", "Love 你 3 次", "fanti", "Love 你 3 次"},
                      ScriptCase{"PastANullCharacter", QStringLiteral("简体\0简体"), "fanti",
                                 QStringLiteral("簡體\0簡體")},
                      ScriptCase{"EmptyText", "", "fanti", ""},
                      ScriptCase{"NoScriptWord", "简体", "", "简体"},
                      ScriptCase{"CapitalisedScriptWord", "简体", "Fanti", "简体"}),
    test::NamedBy(&ScriptCase::name));

TEST(ScriptConverter, WithoutItsConfigurationLeavesTheTextAsItIs) {
    // The configuration path names no existing file, so the converter reports itself not loaded
    // and hands back its input.
    const ScriptConverter missing("no-such-configuration.json");
    EXPECT_FALSE(missing.isLoaded());
    EXPECT_EQ(missing.convert("简体"), "简体");
}

TEST(ScriptConverter, ConvertsOnSeveralThreadsAtOnce) {
    // The first use from several threads at once loads each converter once.
    std::vector<QString> results(4);
    std::vector<std::thread> threads;
    // Each thread writes only its own slot of results. Apart from that, the threads share only the
    // converters behind ToSimplified and ToTraditional.
    for (size_t i = 0; i < results.size(); ++i)
        threads.emplace_back([&results, i] {
            // A round trip through simplified and back must return the traditional text unchanged,
            // every one of the 50 times.
            for (int n = 0; n < 50; ++n)
                results[i] = ToTraditional(ToSimplified("簡體中文歌詞"));
        });
    for (std::thread& t : threads)
        t.join();
    for (const QString& result : results)
        EXPECT_EQ(result, "簡體中文歌詞");
}

} // namespace
