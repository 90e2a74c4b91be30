// The desktop's services on Windows: the clipboard, the pictures folder, the window's identity.
#include <windows.h>

#include <cstdlib>
#include <string>

#include "platform/clipboard.h"
#include "platform/platform.h"
#include "platform/window_identity.h"

namespace {

std::wstring wide_of(const std::string& utf8) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
    return wide;
}

std::string utf8_of(const wchar_t* wide) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1) return {};
    std::string utf8(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), n, nullptr, nullptr);
    utf8.resize(static_cast<size_t>(n - 1));
    return utf8;
}

}  // namespace

// Windows' clipboard needs no connection of its own, and has no primary selection.
bool clipboard_start(const std::string&) { return true; }
void clipboard_stop() {}

void clipboard_offer(const std::string& utf8) {
    std::wstring wide = wide_of(utf8);
    // Windows' text ends lines with CR LF.
    std::wstring text;
    for (wchar_t c : wide) {
        if (c == L'\n') text += L'\r';
        text += c;
    }
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    if (!memory) return;
    auto* bytes = static_cast<wchar_t*>(GlobalLock(memory));
    std::copy(text.begin(), text.end(), bytes);
    bytes[text.size()] = L'\0';
    GlobalUnlock(memory);
    if (!OpenClipboard(nullptr)) {
        GlobalFree(memory);
        return;
    }
    EmptyClipboard();
    if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);  // else the system owns it
    CloseClipboard();
}

void clipboard_request(bool primary, void (*on_text)(const std::string& utf8)) {
    if (primary || !OpenClipboard(nullptr)) return;
    std::string text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* wide = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = utf8_of(wide);
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    // CR LF is one line end, as the X clipboard's LF.
    std::string lines;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        lines += text[i];
    }
    if (!lines.empty()) on_text(lines);
}

std::string pictures_folder() {
    // The user's profile folder's Pictures, where Windows puts it by default.
    const char* profile = std::getenv("USERPROFILE");
    if (!profile || !*profile) return {};
    const std::string folder = std::string(profile) + "\\Pictures";
    const DWORD attributes = GetFileAttributesA(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return {};
    return folder;
}

// A window's class and icon come from freeglut's own window class here.
void set_window_identity(void*, unsigned long) {}
