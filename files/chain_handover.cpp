// The receiving side of CHAIN: the hand-over tag on the command line and the hand-over file.
//
// A chaining program starts this one with its arguments, a space, the tag
// "(unique-tag:=/@*$+-)" directly followed by a 12-character hand-over file name of the form
// "chainXXX.tmp" in the new program's folder: the last 32 characters of the command line are
// tag and name, and the text before them, less the separating space, is COMMAND$. The hand-over
// file holds, little-endian:
//
//   int32  format word, 1 (not checked)
//   int32  n, the length of the folder path
//   n      bytes: the folder to continue in (no terminator)
//   int32  m, the length of the screen-state block
//   m      bytes: the screen state, a sequence of int32 values in this order: screen mode,
//          text columns, text rows, cursor row, cursor column, foreground colour, background
//          colour, visible page, active page. A receiver reads the values it knows and skips
//          the rest; this runtime starts on its own 80 x 25 screen and skips the block.
//   int32  end word, 0 (not checked)
//
// Anything shorter or inconsistent is ignored: the program starts as if there were no tag.
#include <cstring>
#include <string>

#include "files/files.h"
#include "files/private/file_records.h"
#include "host/control.h"
#include "platform/platform.h"
#include "strings/strings.h"

namespace {

constexpr const char* kTag = "(unique-tag:=/@*$+-)chain";
constexpr size_t kTagAndName = 32;
constexpr size_t kNameLength = 12;
constexpr int64_t kMaxPathBytes = 4096;

std::string text_of(const string_desc* s) {
    if (!s || s->len <= 0) return {};
    return std::string(reinterpret_cast<const char*>(s->chars), static_cast<size_t>(s->len));
}

// The hand-over file name: a plain name in the current folder, nothing that reaches elsewhere.
bool safe_file_name(const std::string& name) {
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos && name.find('\0') == std::string::npos &&
           name[0] != '-';
}

bool tagged(const std::string& line) {
    const size_t length = line.size();
    return length >= kTagAndName && line.compare(length - 4, 4, ".tmp") == 0 &&
           line.compare(length - kTagAndName, std::strlen(kTag), kTag) == 0;
}

// Reads the whole hand-over file through the file layer; false when it is short or malformed.
struct HandOver {
    int32_t slot = -1;
    int64_t size = 0;
    int64_t at = 0;

    bool read_bytes(void* buffer, int64_t count) {
        if (count < 0 || count > size - at) return false;
        if (os_read(slot, at, buffer, count, nullptr) != 0) return false;
        at += count;
        return true;
    }
    bool read_int32(int32_t* value) { return read_bytes(value, 4); }
};

bool read_hand_over(HandOver& file, std::string* folder) {
    int32_t word = 0, path_length = 0, state_length = 0;
    if (!file.read_int32(&word) || !file.read_int32(&path_length)) return false;
    if (path_length < 0 || path_length > kMaxPathBytes || path_length > file.size - file.at) {
        return false;
    }
    folder->assign(static_cast<size_t>(path_length), '\0');
    if (!file.read_bytes(folder->data(), path_length)) return false;
    if (folder->find('\0') != std::string::npos) return false;
    if (!file.read_int32(&state_length) || state_length < 0 ||
        state_length > file.size - file.at - 4) {
        return false;
    }
    file.at += state_length;
    return file.read_int32(&word);
}

void shorten_command_line(const std::string& line) {
    size_t keep = line.size() - kTagAndName;
    if (keep > 0) --keep;
    const int32_t mark = temp_top;
    string_assign(command_line, string_from_bytes(line.data(), static_cast<int32_t>(keep)));
    string_release_temps(mark, 0);
}

}  // namespace

void chain_check() {
    const std::string line = text_of(command_line);
    if (!tagged(line)) return;
    const std::string name = line.substr(line.size() - kNameLength);
    if (!safe_file_name(name)) return;
    const int32_t mark = temp_top;
    HandOver file;
    const int32_t code = os_open(string_from_bytes(name.data(), static_cast<int32_t>(name.size())),
                                 true, false, false, false, kOpenExisting, &file.slot);
    string_release_temps(mark, 0);
    if (code != 0) return;
    // A FIFO or a device by that name is no hand-over file: reading it could wait for ever.
    if (!file_slot_record(file.slot)->is_regular) {
        os_close(file.slot);
        return;
    }
    file.size = os_size(file.slot);
    std::string folder;
    const bool valid = file.size >= 0 && read_hand_over(file, &folder);
    os_close(file.slot);
    if (!valid) return;
    remove_file(name);
    // A folder that has gone stays unreached; the program runs in the current one.
    if (!folder.empty()) change_directory(folder);
    shorten_command_line(line);
}
