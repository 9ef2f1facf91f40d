// Where an exception was raised, as the call stack it records says once made readable: the raising
// function innermost (after the exception's own constructors), its callers after it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/exception.h"
#include "platform/stack_trace.h"

namespace exception_test {

volatile int g_returned = 0;  // keeps each call a call of its own, never a jump

[[gnu::noinline]] void RaiseConvertError() {
    throw EConvertError(u"'x' is not a valid integer value");
}

[[gnu::noinline]] void CallRaiser() {
    RaiseConvertError();
    g_returned = 1;
}

// The readable names of the frames where CallRaiser's exception was raised.
[[gnu::noinline]] std::vector<std::string> FunctionsWhereRaised() {
    try {
        CallRaiser();
    } catch (const Exception& e) {
        std::vector<std::string> functions;
        for (const platform::StackFrame& frame : platform::SymbolizeStackTrace(e.RaisedAt()))
            functions.push_back(frame.function);
        return functions;
    }
    ADD_FAILURE() << "nothing was raised";
    return {};
}

}  // namespace exception_test

namespace {

size_t FirstNaming(const std::vector<std::string>& functions, const std::string& name) {
    for (size_t i = 0; i < functions.size(); ++i)
        if (functions[i].find(name) != std::string::npos) return i;
    return functions.size();
}

std::string Listed(const std::vector<std::string>& functions) {
    std::string text;
    for (const std::string& function : functions) text += "  " + (function.empty() ? "?" : function) + "\n";
    return text;
}

}  // namespace

TEST(Exception, RecordsTheRaisingFunctionInnermostAndItsCallersAfterIt) {
    const std::vector<std::string> functions = exception_test::FunctionsWhereRaised();
    const size_t raiser = FirstNaming(functions, "exception_test::RaiseConvertError");
    ASSERT_LT(raiser, functions.size()) << "the raising function is missing:\n" << Listed(functions);
    for (size_t i = 0; i < raiser; ++i)
        EXPECT_NE(functions[i].find("Exception"), std::string::npos)
            << "only the exception's constructors come before the raising function:\n" << Listed(functions);
    EXPECT_EQ(FirstNaming(functions, "exception_test::CallRaiser"), raiser + 1) << Listed(functions);
    EXPECT_EQ(FirstNaming(functions, "exception_test::FunctionsWhereRaised"), raiser + 2)
        << "the walk goes on past the raising function's caller:\n" << Listed(functions);
}
