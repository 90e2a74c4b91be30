// Drives a program in a private tmux server: keys with send-keys, the pane with capture-pane,
// and the terminal's mode (stty -a) before and after the program, with its exit code.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

class TmuxSession {
  public:
    static bool available() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

    TmuxSession() {
        static int count = 0;
        name_ = "keldora-test-" + std::to_string(getpid()) + "-" + std::to_string(++count);
        dir_ = "/tmp/" + name_;
        std::filesystem::create_directories(dir_);
    }
    ~TmuxSession() {
        run("kill-server");
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    // Starts the program without a display in a columns x rows pane. env: extra NAME=value words.
    bool start(const std::string& program, const std::string& args = "", int columns = 80,
               int rows = 25, const std::string& env = "") {
        // The exit code is written last, so the mode after the program is there once it is.
        const std::string script = "stty -a > " + dir_ + "/before; env -u DISPLAY " + env + " " +
                                   program + " " + args + "; code=$?; stty -a > " + dir_ +
                                   "/after; echo $code > " + dir_ + "/code.tmp; mv " + dir_ +
                                   "/code.tmp " + dir_ + "/code; sleep 600";
        return run("new-session -d -s main -x " + std::to_string(columns) + " -y " +
                   std::to_string(rows) + " " + quote(script)) == 0;
    }

    // Resizes the pane's window, as a player resizing the terminal does.
    bool resize(int columns, int rows) {
        return run("resize-window -t main -x " + std::to_string(columns) + " -y " +
                   std::to_string(rows)) == 0;
    }

    // Key names as tmux knows them (Enter, C-c, Up, F5 ...).
    bool keys(const std::string& names) { return run("send-keys -t main " + names) == 0; }
    // Literal text.
    bool type(const std::string& text) {
        return run("send-keys -t main -l -- " + quote(text)) == 0;
    }
    // Raw bytes, whatever they are.
    bool bytes(const std::vector<uint8_t>& data) {
        for (size_t start = 0; start < data.size(); start += 256) {
            std::string hex;
            for (size_t i = start; i < data.size() && i < start + 256; ++i) {
                char word[4];
                std::snprintf(word, sizeof word, "%02x", data[i]);
                hex += std::string(" ") + word;
            }
            if (run("send-keys -t main -H" + hex) != 0) return false;
        }
        return true;
    }

    // Pastes a file's text as a paste: with bracketed-paste markers when the program asked for
    // them.
    bool paste_file(const std::string& path) {
        return run("load-buffer -b paste " + quote(path)) == 0 &&
               run("paste-buffer -p -d -b paste -t main") == 0;
    }

    // The pane's text, one string per row (colours: with_escapes).
    std::string capture(bool with_escapes = false) {
        return output("capture-pane -p " + std::string(with_escapes ? "-e " : "") + "-t main");
    }
    std::vector<std::string> rows() {
        std::vector<std::string> lines;
        std::istringstream in(capture());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    // Polls the pane until the test holds, up to timeout_ms.
    bool wait_for(const std::function<bool(const std::string&)>& test, int timeout_ms = 10000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        while (std::chrono::steady_clock::now() < end) {
            if (test(capture())) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    bool wait_for_text(const std::string& text, int timeout_ms = 10000) {
        return wait_for([&](const std::string& s) { return s.find(text) != std::string::npos; },
                        timeout_ms);
    }

    // The program's exit code, -1 when it has not ended within timeout_ms.
    int wait_exit(int timeout_ms = 5000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        while (std::chrono::steady_clock::now() < end) {
            std::ifstream code(dir_ + "/code");
            int value = -1;
            if (code >> value) return value;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }
    // The program's process id (the pane's shell's child), 0 when there is none.
    int program_pid() {
        const std::string shell = output("display-message -p -t main '#{pane_pid}'");
        FILE* pipe = popen(("pgrep -P " + std::to_string(std::atoi(shell.c_str()))).c_str(), "r");
        if (!pipe) return 0;
        int pid = 0;
        if (std::fscanf(pipe, "%d", &pid) != 1) pid = 0;
        pclose(pipe);
        return pid;
    }

    std::string stty_before() { return file("before"); }
    std::string stty_after() { return file("after"); }

  private:
    static std::string quote(const std::string& text) {
        std::string out = "'";
        for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return out + "'";
    }
    int run(const std::string& command) {
        return std::system(
            ("tmux -L " + name_ + " -f /dev/null " + command + " >/dev/null 2>&1").c_str());
    }
    std::string output(const std::string& command) {
        std::string text;
        FILE* pipe =
            popen(("tmux -L " + name_ + " -f /dev/null " + command + " 2>/dev/null").c_str(), "r");
        if (!pipe) return text;
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            text.append(buffer, n);
        pclose(pipe);
        return text;
    }
    std::string file(const char* leaf) {
        std::ifstream in(dir_ + "/" + leaf);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string name_, dir_;
};
