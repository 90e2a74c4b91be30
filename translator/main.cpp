// keldora-basic: translate, build or run a line-numbered BASIC program on the KELDORA runtime.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "translator/build_settings.h"
#include "translator/translate.h"

namespace fs = std::filesystem;

namespace {

// Drives three commands over a BASIC source: translate writes the generated C++, build also
// compiles it, and run builds into a cache and then becomes the built program. main fills an
// Options, and translate_source turns the source into C++ text while printing diagnostics. build
// passes that text through a temporary file to compile, which starts the compiler as a child
// process and collects its standard error. run names the cached program after its source text and
// the runtime, so an unchanged program starts without being translated or compiled again.
const char* const kUsage =
    "usage: keldora-basic translate PROG.bas [-o PROG.cpp] [--no-main]\n"
    "       keldora-basic build PROG.bas [-o PROG]\n"
    "       keldora-basic run PROG.bas [-- ARGS...]\n"
    "Translates a line-numbered BASIC program to C++ on the KELDORA runtime, builds it into a\n"
    "native program (window or terminal, as KELDORA: --window, --terminal), or builds it into\n"
    "a cache and runs it.\n";

// An empty `output` stands for "no -o given"; the commands then derive a name from `source`.
struct Options {
    std::string command, source, output;
    std::vector<std::string> program_args;
    bool with_main = true;  // --no-main: the routine alone, for a program with its own main()
};

// False means the usage text should be shown; `o` may be partly filled by then. The command word
// is checked last, together with the presence of a source.
bool parse_options(int argc, char** argv, Options& o) {
    if (argc < 3) return false;
    o.command = argv[1];
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        // What follows -- belongs to the BASIC program, so it is taken as written and may look
        // like our own options.
        if (a == "--") {
            for (++i; i < argc; ++i) o.program_args.push_back(argv[i]);
            break;
        }
        // A word that matches no option becomes the source; a second such word is refused, so
        // "build A.bas B.bas" ends in the usage text.
        if (a == "-o" && i + 1 < argc) o.output = argv[++i];
        else if (a == "--no-main" && o.command == "translate") o.with_main = false;
        else if (o.source.empty()) o.source = a;
        else return false;
    }
    return !o.source.empty() && (o.command == "translate" || o.command == "build" || o.command == "run");
}

// Binary mode hands over the bytes unchanged; carriage returns are left for the parser to strip.
// `text` keeps its old value when the file cannot be opened.
bool read_file(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool write_file(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Flushing before the test brings out write errors that would otherwise stay hidden in the
    // stream's buffer, such as a full disk.
    return static_cast<bool>(out.flush());
}

// games/HELLO.BAS gives games/HELLO, while prog.txt stays as it is, so translate writes
// prog.txt.cpp for it.
std::string without_extension(const std::string& path) {
    fs::path p(path);
    if (p.extension() == ".bas" || p.extension() == ".BAS") p.replace_extension();
    return p.string();
}

// Translates; prints every diagnostic; false when there was an error.
bool translate_source(const Options& o, std::string& cpp) {
    std::string source;
    if (!read_file(o.source, source)) {
        std::fprintf(stderr, "keldora-basic: cannot read %s: %s\n", o.source.c_str(), std::strerror(errno));
        return false;
    }
    basic::Translation t = basic::translate(o.source, source, o.with_main);
    // Printed before `ok` is looked at, so diagnostics that do not stop the translation are shown
    // too.
    for (const basic::Diagnostic& d : t.diagnostics) {
        std::fprintf(stderr, "%s\n", basic::format_diagnostic(o.source, d).c_str());
    }
    if (!t.ok) return false;
    cpp = std::move(t.cpp);
    return true;
}

// Runs a command; its standard error is kept in `errors`.
int run_capturing(const std::vector<std::string>& args, std::string& errors) {
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) return -1;
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        // In the child: standard error goes into the pipe, while standard output stays shared with
        // the parent.
        dup2(pipe_fds[1], 2);
        close(pipe_fds[0]);
        close(pipe_fds[1]);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        // Reached when execvp failed. Descriptor 2 is the pipe by now, so the parent finds this
        // text in `errors`; _exit leaves without running the exit handlers copied from the parent.
        std::fprintf(stderr, "cannot start %s: %s\n", argv[0], std::strerror(errno));
        _exit(127);
    }
    // The parent must drop its own write end, or read() below would not see the end of the data
    // after the child has finished.
    close(pipe_fds[1]);
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipe_fds[0], buffer, sizeof buffer)) > 0) errors.append(buffer, static_cast<size_t>(n));
    close(pipe_fds[0]);
    // Waiting comes after draining the pipe: a child with more output than the pipe holds would
    // block on writing while we blocked on waiting.
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child killed by a signal has no exit code and counts as -1, which callers treat as a
    // failure like other nonzero values.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Picks the first line containing "error"; without one, the first line that is not empty; for
// empty input, an empty string. This passes over leading lines such as "In file included from".
std::string first_error(const std::string& errors) {
    std::istringstream in(errors);
    std::string line, first;
    while (std::getline(in, line)) {
        if (line.find("error") != std::string::npos) return line;
        if (first.empty()) first = line;
    }
    return first;
}

bool compile(const std::string& cpp_path, const std::string& executable) {
    const basic::BuildSettings settings = basic::build_settings();
    // Order matters to linkers that resolve from left to right: the library follows the source
    // that needs it, and the link flags follow the library.
    std::vector<std::string> args = {settings.compiler, "-std=c++20", "-O1", "-Wall", "-Wextra",
                                     "-I" + settings.include_dir, cpp_path, "-o", executable,
                                     settings.library};
    for (const std::string& l : settings.link_flags) args.push_back(l);
    std::string errors;
    const int status = run_capturing(args, errors);
    if (status != 0) {
        std::fprintf(stderr, "keldora-basic: the C++ did not build: %s\n", first_error(errors).c_str());
        return false;
    }
    // The build succeeded but the compiler still had something to say, such as warnings.
    if (!errors.empty()) std::fputs(errors.c_str(), stderr);
    return true;
}

bool build(const Options& o, const std::string& executable) {
    std::string cpp;
    if (!translate_source(o, cpp)) return false;
    // Lies beside the executable and takes its name; for run that name holds the process id, so
    // two runs at once do not share the file.
    const std::string cpp_path = executable + ".keldora-basic.cpp";
    if (!write_file(cpp_path, cpp)) {
        std::fprintf(stderr, "keldora-basic: cannot write %s\n", cpp_path.c_str());
        return false;
    }
    const bool ok = compile(cpp_path, executable);
    // Removed whether or not the compiler succeeded.
    std::remove(cpp_path.c_str());
    return ok;
}

// FNV-1a over the source, the runtime's version and its library's size and time.
std::string cache_key(const std::string& source) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](const std::string& s) {
        // Unsigned bytes keep characters above 127 from being sign-extended into the upper bits;
        // the multiplication wraps at 64 bits by design.
        for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    };
    mix(source);
    mix(KELDORA_BASIC_VERSION);
    struct stat st{};
    // If the library cannot be examined, the key is made from the source and version alone.
    if (stat(basic::build_settings().library.c_str(), &st) == 0) {
        mix(std::to_string(st.st_size) + ":" + std::to_string(st.st_mtime));
    }
    // Sixteen hex digits and the closing null.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

// A variable that is set but empty counts as unset. The last resort carries the user id to keep
// users' folders apart.
std::string cache_folder() {
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) return std::string(xdg) + "/keldora-basic";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.cache/keldora-basic";
    return "/tmp/keldora-basic-" + std::to_string(getuid());
}

int run(const Options& o) {
    std::string source;
    if (!read_file(o.source, source)) {
        std::fprintf(stderr, "keldora-basic: cannot read %s: %s\n", o.source.c_str(), std::strerror(errno));
        return 1;
    }
    const std::string folder = cache_folder();
    std::error_code ec;
    // An error here is not reported at once; if the folder is really missing, writing the C++ file
    // in build() fails with a message.
    fs::create_directories(folder, ec);
    const std::string name = fs::path(without_extension(o.source)).filename().string();
    // The key changes with the source text, so an edited program gets a new name and is rebuilt,
    // and same-named programs with different text do not collide.
    const std::string executable = folder + "/" + name + "-" + cache_key(source);
    if (!fs::exists(executable)) {
        // Built beside its final name and renamed, so a run that is stopped halfway leaves no
        // broken program in the cache.
        const std::string partial = executable + ".partial" + std::to_string(getpid());
        if (!build(o, partial)) return 1;
        fs::rename(partial, executable, ec);
        if (ec) {
            std::fprintf(stderr, "keldora-basic: cannot store %s: %s\n", executable.c_str(), ec.message().c_str());
            return 1;
        }
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(executable.c_str()));
    for (const std::string& a : o.program_args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // Replaces this process, so the program's exit status goes straight to the caller; the lines
    // below run only if it could not be started.
    execv(executable.c_str(), argv.data());
    std::fprintf(stderr, "keldora-basic: cannot start %s: %s\n", executable.c_str(), std::strerror(errno));
    return 1;
}

}  // namespace

// Returns 0 for success, 1 for a step that failed and 2 for an unusable command line. --version
// and --help are tested first because parse_options refuses fewer than two words.
int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("keldora-basic %s\n", KELDORA_BASIC_VERSION);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    Options o;
    if (!parse_options(argc, argv, o)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (o.command == "translate") {
        std::string cpp;
        if (!translate_source(o, cpp)) return 1;
        const std::string out = o.output.empty() ? without_extension(o.source) + ".cpp" : o.output;
        if (!write_file(out, cpp)) {
            std::fprintf(stderr, "keldora-basic: cannot write %s\n", out.c_str());
            return 1;
        }
        return 0;
    }
    if (o.command == "build") return build(o, o.output.empty() ? without_extension(o.source) : o.output) ? 0 : 1;
    return run(o);
}
