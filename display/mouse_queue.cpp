// The mouse queue: its list element, the append with the drop of the oldest message, and the
// lock-free read of a whole message.
#include "display/private/mouse_queue.h"

#include <algorithm>
#include <new>

#include "display/generic_list.h"
#include "errors/errors.h"

namespace {

// Out of memory while making a runtime store is critical.
constexpr int32_t kMouseQueueOutOfMemory = 502;

generic_list* mouse_queues = nullptr;  // the list of mouse queues; start-up makes one queue
int32_t queue_number = 0;              // written by mouse_init only, before the intake runs
mouse_queue* queue = nullptr;

uint64_t field(int16_t value, int shift) {
    return static_cast<uint64_t>(static_cast<uint16_t>(value)) << shift;
}

int16_t field_at(uint64_t word, int shift) {
    return static_cast<int16_t>(static_cast<uint16_t>(word >> shift));
}

mouse_queue* make_queue() {
    if (!mouse_queues) mouse_queues = list_new(sizeof(mouse_queue), false);
    queue_number = list_add(mouse_queues);
    void* element = list_get(mouse_queues, queue_number);
    auto* slots = new (std::nothrow) mouse_slot[kMouseQueueSlots]();
    if (!element || !slots) {
        runtime_error(kMouseQueueOutOfMemory);
        return nullptr;
    }
    auto* made = new (element) mouse_queue{};
    made->messages = slots;
    made->last_index = kMouseQueueLastIndex;
    return made;
}

void clear_queue(mouse_queue& q) {
    for (int32_t i = 0; i < kMouseQueueSlots; ++i) {
        q.messages[i].stamp.store(0, std::memory_order_relaxed);
        q.messages[i].position.store(0, std::memory_order_relaxed);
        q.messages[i].detail.store(0, std::memory_order_relaxed);
    }
    q.oldest.store(0, std::memory_order_relaxed);
    q.newest.store(0, std::memory_order_relaxed);
    q.appended.store(0, std::memory_order_release);
}

int32_t next_index(const mouse_queue& q, int32_t index) {
    return index + 1 > q.last_index ? 0 : index + 1;
}

}  // namespace

void mouse_queue_reset() {
    if (queue) {
        clear_queue(*queue);  // tests: the one queue of the process is reused
    } else {
        queue = make_queue();
    }
}

mouse_queue* the_mouse_queue() { return queue; }
int32_t mouse_queue_number() { return queue_number; }

uint64_t pack_position(const mouse_message& m) {
    return field(m.x, 0) | field(m.y, 16) | field(m.frame_x, 32) | field(m.frame_y, 48);
}

uint64_t pack_detail(const mouse_message& m) {
    return m.buttons | field(m.move_x, 32) | field(m.move_y, 48);
}

mouse_message unpack_message(uint64_t position, uint64_t detail) {
    mouse_message m;
    m.x = field_at(position, 0);
    m.y = field_at(position, 16);
    m.frame_x = field_at(position, 32);
    m.frame_y = field_at(position, 48);
    m.buttons = static_cast<uint32_t>(detail);
    m.move_x = field_at(detail, 32);
    m.move_y = field_at(detail, 48);
    return m;
}

// Writer side of the slot protocol: odd stamp, the words, then the even stamp of the message.
// The words are stored with release, so a reader that sees a word sees the odd stamp before
// it too (no fences: ThreadSanitizer does not model them, and on x86 these orders cost nothing).
void write_mouse_slot(mouse_slot& slot, uint64_t number, const mouse_message& message) {
    slot.stamp.store(2 * number - 1, std::memory_order_relaxed);
    slot.position.store(pack_position(message), std::memory_order_release);
    slot.detail.store(pack_detail(message), std::memory_order_release);
    slot.stamp.store(2 * number, std::memory_order_release);
}

bool read_mouse_slot(const mouse_queue& q, uint64_t number, mouse_message* out) {
    const mouse_slot& slot = q.messages[number & static_cast<uint64_t>(q.last_index)];
    const uint64_t before = slot.stamp.load(std::memory_order_acquire);
    if (before != 2 * number) return false;
    // A word written by a later message brings that message's odd stamp with it, so the stamp
    // below then differs from the one above.
    const uint64_t position = slot.position.load(std::memory_order_acquire);
    const uint64_t detail = slot.detail.load(std::memory_order_acquire);
    if (slot.stamp.load(std::memory_order_relaxed) != before) return false;
    *out = unpack_message(position, detail);
    return true;
}

void append_mouse_message(mouse_message message, ButtonChange change) {
    if (!queue) return;
    mouse_queue& q = *queue;
    const int32_t newest = q.newest.load(std::memory_order_relaxed);
    const int32_t n = next_index(q, newest);
    const int32_t oldest = q.oldest.load(std::memory_order_relaxed);
    if (n == oldest) q.oldest.store(next_index(q, oldest), std::memory_order_release);
    const uint64_t previous = q.messages[newest].detail.load(std::memory_order_relaxed);
    message.buttons = (static_cast<uint32_t>(previous) | change.set) & ~change.clear;
    const uint64_t number = q.appended.load(std::memory_order_relaxed) + 1;
    write_mouse_slot(q.messages[n], number, message);
    q.newest.store(n, std::memory_order_release);
    q.appended.store(number, std::memory_order_release);
}

mouse_message newest_mouse_message() {
    mouse_message m;
    if (!queue) return m;
    const mouse_slot& slot = queue->messages[queue->newest.load(std::memory_order_relaxed)];
    return unpack_message(slot.position.load(std::memory_order_relaxed),
                          slot.detail.load(std::memory_order_relaxed));
}

uint64_t mouse_messages_appended() {
    return queue ? queue->appended.load(std::memory_order_acquire) : 0;
}
int32_t mouse_queue_oldest() { return queue ? queue->oldest.load(std::memory_order_acquire) : 0; }
int32_t mouse_queue_newest() { return queue ? queue->newest.load(std::memory_order_acquire) : 0; }

bool mouse_reader_step(const mouse_queue& q, MouseReader* reader) {
    for (;;) {
        const uint64_t appended = q.appended.load(std::memory_order_acquire);
        if (reader->number >= appended) return false;
        // The queue keeps the last kMouseQueueLastIndex messages; older unread ones are gone.
        const uint64_t first_kept =
            appended > kMouseQueueLastIndex ? appended - kMouseQueueLastIndex + 1 : 1;
        const uint64_t wanted = std::max(reader->number + 1, first_kept);
        mouse_message message;
        if (read_mouse_slot(q, wanted, &message)) {
            reader->number = wanted;
            reader->current = message;
            return true;
        }
        // The writer lapped the slot while it was read: look again from the new newest.
    }
}
