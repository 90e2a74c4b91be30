// The image table: fixed blocks of records that never move, slot numbers and the free-slot stack.
#include <cstdlib>
#include <cstring>

#include "console/console.h"
#include "console/private/error_numbers.h"
#include "console/private/image_store.h"
#include "errors/errors.h"

namespace {

// Records come in blocks of 4096 that are never reallocated, so a pointer to a record (such as
// display_image, read by the frame producer) stays good while the table grows.
constexpr int32_t kBlockRecords = 4096;
constexpr int32_t kMaxBlocks = 4096;  // 16,777,216 slots; handles stay far inside int32_t

screen_image* blocks[kMaxBlocks];
int32_t block_count = 0;
int32_t slot_count = 0;  // slots handed out so far

int32_t* free_slots = nullptr;  // stack of released slot numbers
int32_t free_slot_count = 0;
int32_t free_slot_capacity = 0;

bool add_block() {
    if (block_count == kMaxBlocks) return false;
    auto* block = static_cast<screen_image*>(std::calloc(kBlockRecords, sizeof(screen_image)));
    if (!block) return false;
    blocks[block_count++] = block;
    return true;
}

// Grows the stack by 4096 entries; false when the memory cannot be had.
bool grow_free_slots() {
    int32_t capacity = free_slot_capacity + kBlockRecords;
    void* grown = std::realloc(free_slots, sizeof(int32_t) * static_cast<size_t>(capacity));
    if (!grown) return false;
    free_slots = static_cast<int32_t*>(grown);
    free_slot_capacity = capacity;
    return true;
}

void free_image_memory(screen_image* image) {
    if (image->flags & kOwnsPixels) std::free(image->pixels);
    if (image->flags & kOwnsPalette) std::free(image->palette);
}

void release_everything() {
    for (int32_t slot = 0; slot < slot_count; ++slot) {
        screen_image* image = image_at_slot(slot);
        if (image->valid) free_image_memory(image);
    }
    for (int32_t i = 0; i < block_count; ++i) std::free(blocks[i]);
    block_count = 0;
    slot_count = 0;
    std::free(free_slots);
    free_slots = nullptr;
    free_slot_count = free_slot_capacity = 0;
}

}  // namespace

void images_init() {
    release_everything();
    if (!add_block()) runtime_error(kScreenOutOfMemory);
    if (!grow_free_slots()) runtime_error(kSlotStackFull);
    slot_count = 2;  // slots 0 and 1 stay invalid: no handle is ever 0 or -1
    page_table_reset();
    destination_slot = source_slot = display_slot = 0;
    destination_image = source_image = nullptr;
    display_image.store(nullptr, std::memory_order_release);
    handle_screen_slot = 0;
    last_active_page = 0;
    printer_page_slot = 0;
}

screen_image* image_at_slot(int32_t slot) {
    if (slot < 0 || slot >= slot_count) return nullptr;
    return &blocks[slot / kBlockRecords][slot % kBlockRecords];
}

int32_t image_slot_count() { return slot_count; }

bool image_slot_is_valid(int32_t slot) {
    screen_image* image = image_at_slot(slot);
    return image && image->valid == 1;
}

screen_image* valid_image(int32_t slot) {
    return image_slot_is_valid(slot) ? image_at_slot(slot) : nullptr;
}

int32_t take_slot() {
    if (free_slot_count > 0) return free_slots[--free_slot_count];
    if (slot_count == block_count * kBlockRecords && !add_block()) {
        runtime_error(kScreenOutOfMemory);
        return 0;
    }
    return slot_count++;
}

void release_slot(int32_t slot) {
    if (!image_slot_is_valid(slot)) return;
    screen_image* image = image_at_slot(slot);
    // Memory-lock records belong to the memory-block facility, which this program never uses.
    free_image_memory(image);
    std::memset(static_cast<void*>(image), 0, sizeof(screen_image));
    if (free_slot_count == free_slot_capacity && !grow_free_slots()) {
        runtime_error(kSlotStackFull);
        return;
    }
    free_slots[free_slot_count++] = slot;
}
