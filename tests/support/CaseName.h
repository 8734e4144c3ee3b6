#pragma once
// Names for the rows of a parameterised table, so a run lists Suite.Test/just_under rather than an index,
// and the name stays the same from build to build (ctest -R, --rerun-failed and two runs compared).
//
//   INSTANTIATE_TEST_SUITE_P(Cases, Slopes, ::testing::Values(Slope{"gentle", 30.f, true}, ...),
//                            vl::test::CaseName{});
//   INSTANTIATE_TEST_SUITE_P(AllEases, EaseValues, ::testing::Values(...),
//                            vl::test::CaseNameBy([](const EaseCase& c) { return EaseName(c.ease); }));
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>
#include <utility>

namespace vl::test {

// A case name may hold only letters, digits and '_'; anything else becomes '_', so "equal orders: later on
// top" runs as equal_orders__later_on_top.
inline std::string CaseIdentifier(std::string_view text) {
    std::string name(text);
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

// The generator for a table whose rows carry a `name` field, or whose rows are strings themselves.
struct CaseName {
    template <class T>
    std::string operator()(const ::testing::TestParamInfo<T>& row) const {
        if constexpr (requires { std::string_view(row.param.name); })
            return CaseIdentifier(row.param.name);
        else
            return CaseIdentifier(std::string_view(row.param));
    }
};

// The generator for a table whose rows are named by something they hold (an enum's name, a value).
template <class Label>
struct CaseNameBy {
    explicit CaseNameBy(Label label) : label_(std::move(label)) {}
    template <class T>
    std::string operator()(const ::testing::TestParamInfo<T>& row) const {
        return CaseIdentifier(label_(row.param));
    }

private:
    Label label_;
};

}  // namespace vl::test
