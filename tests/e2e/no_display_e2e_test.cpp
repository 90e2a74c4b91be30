// KELDORA told to open its window where no X display can be opened: one line that says how to
// get one, exit 1, whatever folder it is started from.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

// Runs the game through a shell with its display unset or unreachable, then checks the exit code
// and the text it printed. run_shell fills a ShellRun per command, and exit_code stays -1 unless
// the shell itself exited normally.
struct ShellRun {
    int exit_code = -1;
    std::string output;
};

ShellRun run_shell(const std::string& command) {
    ShellRun run;
    // popen captures standard output only, so the appended redirection brings in error text; after
    // `cd / && game` it applies to the game alone.
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
    const int status = pclose(pipe);
    if (WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
    return run;
}

TEST(NoDisplayE2E, SaysHowToGetADisplayInOneLine) {
    // The single quotes keep a build path with spaces one shell word.
    const std::string game = "'" KELDORA_BINARY_DIR "/keldora'";
    struct Case {
        const char* name;
        std::string command;
        const char* names_display;
    };
    const Case cases[] = {
        {"DISPLAY unset", "cd / && env -u DISPLAY " + game + " --window", "none is set"},
        {"DISPLAY names no server", "cd /tmp && DISPLAY=:4093 " + game + " --window",
         "\":4093\" cannot be opened"},
        {"-display names no server",
         "cd / && env -u DISPLAY KELDORA_FRONTEND=window " + game + " -display :4094",
         "\":4094\" cannot be opened"},
    };
    for (const Case& c : cases) {
        const ShellRun run = run_shell(c.command);
        const std::string context = std::string(c.name) + ": " + run.output;
        EXPECT_EQ(run.exit_code, 1) << context;
        // The first newline must be the last character: "ab\n" gives 2 == 3 - 1. Empty output
        // passes too, as npos equals the wrapped 0 - 1, but the searches below reject it.
        EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << "not one line, " << context;
        EXPECT_NE(run.output.find("keldora needs an X display"), std::string::npos) << context;
        EXPECT_NE(run.output.find(c.names_display), std::string::npos) << context;
        EXPECT_NE(run.output.find("`ssh -X`, or with `xvfb-run keldora`"), std::string::npos)
            << context;
    }
}

}  // namespace
