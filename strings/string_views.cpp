// Strings over characters the runtime does not own: literals and fixed-length storage.
#include <cstring>

#include "strings/private/stores.h"

namespace {

// After the area's first byte and before its end: such storage gets a 4-byte descriptor.
bool strictly_inside_cmem_area(const void* storage) {
    uintptr_t at = reinterpret_cast<uintptr_t>(storage);
    uintptr_t start = reinterpret_cast<uintptr_t>(cmem_area.start);
    return at > start && at < start + kCmemAreaBytes;
}

}  // namespace

string_desc* string_from_bytes(const void* bytes, int32_t length) {
    string_desc* s = take_descriptor();
    s->chars = static_cast<uint8_t*>(const_cast<void*>(bytes));
    s->len = bytes && length > 0 ? length : 0;
    register_temp(s);
    s->is_readonly = 1;
    return s;
}

string_desc* string_from_text(const char* text) {
    size_t length = text ? std::strlen(text) : 0;
    return string_from_bytes(text, length > INT32_MAX ? INT32_MAX : int32_t(length));
}

string_desc* string_from_fixed(void* storage, int32_t length, bool temporary) {
    string_desc* s = take_descriptor();
    s->chars = static_cast<uint8_t*>(storage);
    s->len = storage && length > 0 ? length : 0;
    s->is_fixed = 1;
    if (temporary) {
        register_temp(s);
    } else if (strictly_inside_cmem_area(storage)) {
        allocate_cmem_descriptor(s, 515);
    }
    return s;
}

// A string listed twice would be freed twice, so one already listed stays as it is.
string_desc* string_make_temp(string_desc* s) {
    if (s->temp_index == 0) register_temp(s);
    return s;
}
