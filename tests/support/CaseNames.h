// Readable names for parameterised cases. GoogleTest allows only letters, digits and '_' in a name, and
// a name must be unique within its suite (it stops the run otherwise).
#pragma once

#include <cctype>
#include <gtest/gtest.h>
#include <string>

namespace lumiset::test {

// The words with every other character (space, punctuation, each byte of a Chinese character) as '_'.
inline std::string CaseName(std::string words) {
    for (char& c : words)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return words;
}

// Names each case after one of its text fields: NamedBy(&FitCase::name).
template <typename Case, typename Text> auto NamedBy(Text Case::*field) {
    return [field](const ::testing::TestParamInfo<Case>& info) {
        return CaseName(std::string(info.param.*field));
    };
}

// Names a numeric parameter by what it counts and its value: Numbered("layers") gives "layers_3".
inline auto Numbered(const char* what) {
    return [what](const auto& info) { return std::string(what) + "_" + std::to_string(info.param); };
}

// For cases that carry a `label`.
struct LabelName {
    template <typename Case> std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return CaseName(info.param.label);
    }
};

} // namespace lumiset::test
