// The front-end choice: options taken out of the command line, the environment, the machine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/frontend.h"
#include "platform/text_streams.h"

namespace {

// Checks how a program picks its front-end, from the command line to the final choice. Options are
// taken out of argc and argv in place, leaving the program its own arguments and yielding a
// request. A request can also be read from an environment value. The choice then weighs the
// request against whether there is a display, a terminal and a usable terminal type. Tables of
// cases drive most of this, and the option tests rebuild a fresh argv for each row because the
// call rewrites it.
TEST(FrontendChoice, OptionsAreTakenOutBeforeTheProgramsArguments) {
    // Options count only up to the first word that is not one, so "a --terminal" stays whole for
    // the program. A "--" ends them too and is itself removed, which lets a later "--help"
    // through. Of two front-end options the last wins, but --help is not replaced by a --terminal
    // after it, though both are taken out.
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
        // The pointers lead into the strings of c.args, which outlive the call. The closing null
        // follows the convention for main's argv and is not counted in argc.
        std::vector<char*> argv;
        for (const std::string& a : c.args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        int argc = static_cast<int>(c.args.size());
        const std::string name = testing::PrintToString(c.args);
        const FrontendOptions options = take_frontend_options(&argc, argv.data());
        EXPECT_EQ(options.request, c.request) << name;
        EXPECT_EQ(options.final_screen, c.final_screen) << name;
        // Must stop the test on a mismatch, as the loop below indexes c.left by argc.
        ASSERT_EQ(argc, static_cast<int>(c.left.size())) << name;
        for (int i = 0; i < argc; ++i) EXPECT_EQ(argv[i], c.left[i]) << name;
        // The shortened argv has to end in a null again at its new length, for code that walks it
        // without argc.
        EXPECT_EQ(argv[argc], nullptr) << name;
    }
}

// The automatic choice and the requests: display / terminal / TERM -> the front-end.
TEST(FrontendChoice, RequestDisplayTerminalAndTerminalType) {
    using R = FrontendRequest;
    using K = FrontendKind;
    // Automatic takes the window whenever there is a display, then the terminal if both tty and
    // term hold, and otherwise plain output. A request for the terminal overrides a poor terminal
    // type but not a missing terminal, which gives Neither. A request for the window stands even
    // without a display.
    struct Case {
        R request;
        bool display, tty, term;
        K kind;
    } cases[] = {
        {R::Automatic, true, true, true, K::Window},
        {R::Automatic, true, false, false, K::Window},
        {R::Automatic, false, true, true, K::Terminal},
        {R::Automatic, false, true, false, K::Plain},  // TERM unset, dumb or unknown
        {R::Automatic, false, false, true, K::Plain},  // a pipe on either side
        {R::Automatic, false, false, false, K::Plain},
        {R::Terminal, true, true, false, K::Terminal},
        {R::Terminal, true, false, true, K::Neither},
        {R::Window, false, true, true, K::Window},
        {R::Plain, true, true, true, K::Plain},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(choose_frontend(c.request, {c.display, c.tty, c.term}), c.kind)
            << int(c.request) << " display " << c.display << " tty " << c.tty << " term " << c.term;
    }
    // An unset and an empty value both mean no request, while an unknown word such as "tty" gives
    // Bad and does not fall back to Automatic.
    EXPECT_EQ(frontend_request_from_environment(nullptr), R::Automatic);
    EXPECT_EQ(frontend_request_from_environment(""), R::Automatic);
    EXPECT_EQ(frontend_request_from_environment("terminal"), R::Terminal);
    EXPECT_EQ(frontend_request_from_environment("window"), R::Window);
    EXPECT_EQ(frontend_request_from_environment("plain"), R::Plain);
    EXPECT_EQ(frontend_request_from_environment("tty"), R::Bad);
}

TEST(FrontendChoice, TerminalTypesWithCursorAddressing) {
    EXPECT_TRUE(terminal_type_addresses_cursor("xterm"));
    EXPECT_TRUE(terminal_type_addresses_cursor("tmux-256color"));
    EXPECT_TRUE(terminal_type_addresses_cursor("linux"));
    // A null name is accepted and answered with false, like an empty, dumb or unknown one.
    EXPECT_FALSE(terminal_type_addresses_cursor(nullptr));
    EXPECT_FALSE(terminal_type_addresses_cursor(""));
    EXPECT_FALSE(terminal_type_addresses_cursor("dumb"));
    EXPECT_FALSE(terminal_type_addresses_cursor("no-such-terminal-kind"));
}

TEST(FrontendChoice, TranscriptOptionTakesItsFileName) {
    // The file name may be the next word or follow an equals sign. In the first row both
    // "--transcript" and "t.txt" are removed and "a" stays. A missing or empty name gives Bad,
    // with the option still taken out.
    struct Case {
        std::vector<std::string> args;
        std::string transcript;
        FrontendRequest request;
        std::vector<std::string> left;
    } cases[] = {
        {{"prog", "--transcript", "t.txt", "a"},
         "t.txt",
         FrontendRequest::Automatic,
         {"prog", "a"}},
        {{"prog", "--plain", "--transcript=x"}, "x", FrontendRequest::Plain, {"prog"}},
        {{"prog", "--transcript"}, "", FrontendRequest::Bad, {"prog"}},
        {{"prog", "--transcript="}, "", FrontendRequest::Bad, {"prog"}},
    };
    for (const Case& c : cases) {
        std::vector<char*> argv;
        for (const std::string& a : c.args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        int argc = static_cast<int>(c.args.size());
        const FrontendOptions options = take_frontend_options(&argc, argv.data());
        const std::string name = testing::PrintToString(c.args);
        EXPECT_EQ(options.transcript, c.transcript) << name;
        // The transcript leaves the front-end request alone: with --plain before it the request
        // stays Plain, and without one it stays Automatic.
        EXPECT_EQ(options.request, c.request) << name;
        ASSERT_EQ(argc, static_cast<int>(c.left.size())) << name;
        for (int i = 0; i < argc; ++i) EXPECT_EQ(argv[i], c.left[i]) << name;
    }
}

}  // namespace
