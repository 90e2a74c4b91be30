// The front-end choice: options taken out of the command line, the environment, the machine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/frontend.h"

namespace {

// Checks the choice of front end in two table-driven steps. take_frontend_options strips options
// from the front of argc and argv and returns a request, and choose_frontend combines a request
// with the presence of a display and a terminal to give a FrontendKind. Stripping ends at the
// first other argument or at --, which is removed too, so the program's own arguments arrive
// unchanged. The text of an environment value is mapped to the same requests.
TEST(FrontendChoice, OptionsAreTakenOutBeforeTheProgramsArguments) {
    struct Case {
        std::vector<std::string> args;
        FrontendRequest request;
        std::vector<std::string> left;
        bool final_screen = false;
    } cases[] = {
        {{"prog"}, FrontendRequest::Automatic, {"prog"}},
        {{"prog", "--terminal", "a", "b"}, FrontendRequest::Terminal, {"prog", "a", "b"}},
        {{"prog", "--terminal", "--window"}, FrontendRequest::Window, {"prog"}},
        {{"prog", "a", "--terminal"}, FrontendRequest::Automatic, {"prog", "a", "--terminal"}},
        {{"prog", "--", "--terminal"}, FrontendRequest::Automatic, {"prog", "--terminal"}},
        {{"prog", "--window", "--", "--help"}, FrontendRequest::Window, {"prog", "--help"}},
        {{"prog", "--help", "--terminal"}, FrontendRequest::Help, {"prog"}},
        {{"prog", "--final-screen", "x"}, FrontendRequest::Automatic, {"prog", "x"}, true},
        {{"prog", "x", "--final-screen"},
         FrontendRequest::Automatic,
         {"prog", "x", "--final-screen"}},
    };
    for (const Case& c : cases) {
        std::vector<char*> argv;
        for (const std::string& a : c.args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        int argc = static_cast<int>(c.args.size());
        const std::string name = testing::PrintToString(c.args);
        const FrontendOptions options = take_frontend_options(&argc, argv.data());
        // A later --window replaces --terminal, but --terminal after --help leaves the request at
        // Help.
        EXPECT_EQ(options.request, c.request) << name;
        EXPECT_EQ(options.final_screen, c.final_screen) << name;
        ASSERT_EQ(argc, static_cast<int>(c.left.size())) << name;
        for (int i = 0; i < argc; ++i) EXPECT_EQ(argv[i], c.left[i]) << name;
        // The closing null moves down with the arguments: four strings with one option removed
        // leave argc 3 and null at argv[3].
        EXPECT_EQ(argv[argc], nullptr) << name;
    }
}

// An automatic request takes a window if there is a display, then a terminal, then Neither. An
// explicit request does not fall back: Terminal without a tty gives Neither even with a display.
TEST(FrontendChoice, RequestDisplayAndTerminal) {
    using R = FrontendRequest;
    using K = FrontendKind;
    struct Case {
        R request;
        bool display, tty;
        K kind;
    } cases[] = {
        {R::Automatic, true, true, K::Window},    {R::Automatic, true, false, K::Window},
        {R::Automatic, false, true, K::Terminal}, {R::Automatic, false, false, K::Neither},
        {R::Terminal, true, true, K::Terminal},   {R::Terminal, true, false, K::Neither},
        {R::Window, false, true, K::Window},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(choose_frontend(c.request, c.display, c.tty), c.kind)
            << int(c.request) << " display " << c.display << " tty " << c.tty;
    }
    // Null, which getenv returns for an unset variable, and empty text both mean no preference; an
    // unknown word gives Bad.
    EXPECT_EQ(frontend_request_from_environment(nullptr), R::Automatic);
    EXPECT_EQ(frontend_request_from_environment(""), R::Automatic);
    EXPECT_EQ(frontend_request_from_environment("terminal"), R::Terminal);
    EXPECT_EQ(frontend_request_from_environment("window"), R::Window);
    EXPECT_EQ(frontend_request_from_environment("tty"), R::Bad);
}

}  // namespace
