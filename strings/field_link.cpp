// FIELD links: strings tied to a file record buffer, served by the file subsystem's handlers.
#include "strings/private/stores.h"

namespace {
FieldLinkHandlers field_handlers{};  // set by the file subsystem on the program thread
}  // namespace

void set_field_link_handlers(FieldLinkHandlers handlers) { field_handlers = handlers; }

void detach_field_link(string_desc* s) {
    if (field_handlers.detach) field_handlers.detach(s);
    s->field_link = nullptr;
}

void store_field_link(string_desc* s) {
    if (field_handlers.store) field_handlers.store(s);
}
