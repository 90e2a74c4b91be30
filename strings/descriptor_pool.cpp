// The descriptor pool: records carved from zeroed blocks, released ones reused from a stack.
#include <cstdlib>

#include "errors/errors.h"
#include "strings/private/stores.h"

DescriptorPool descriptor_pool{};

namespace {

// Blocks are never returned while the program runs; a new start of the stores frees them.
void free_blocks() {
    DescriptorBlock* block = descriptor_pool.block;
    while (block) {
        DescriptorBlock* previous = block->previous;
        std::free(block);
        block = previous;
    }
}

// A zeroed block of block_records descriptors; the records follow the header.
bool start_block() {
    DescriptorPool& pool = descriptor_pool;
    size_t bytes = sizeof(DescriptorBlock) + size_t(pool.block_records) * sizeof(string_desc);
    auto* block = static_cast<DescriptorBlock*>(store_alloc_zeroed(bytes));
    // 508 covers the whole descriptor store: its blocks and its free stack.
    if (!block) {
        runtime_error(508);
        return false;
    }
    block->previous = pool.block;
    pool.block = block;
    pool.records = reinterpret_cast<string_desc*>(block + 1);
    pool.block_used = 0;
    ++pool.blocks;
    return true;
}

}  // namespace

static_assert(sizeof(DescriptorBlock) % alignof(string_desc) == 0);

void descriptor_pool_init(int32_t block_records, int32_t free_capacity) {
    free_blocks();
    std::free(descriptor_pool.free_stack);
    descriptor_pool = DescriptorPool{};
    descriptor_pool.block_records = block_records;
    descriptor_pool.free_stack =
        static_cast<string_desc**>(store_alloc(size_t(free_capacity) * sizeof(string_desc*)));
    if (!descriptor_pool.free_stack) {
        runtime_error(508);
        return;
    }
    descriptor_pool.free_capacity = free_capacity;
    start_block();
}

string_desc* take_descriptor_from_new_block() {
    if (!start_block()) return nullptr;
    return &descriptor_pool.records[descriptor_pool.block_used++];
}

bool grow_free_stack() {
    DescriptorPool& pool = descriptor_pool;
    int32_t capacity = doubled_capacity(pool.free_capacity);
    string_desc** grown = grow_slots(pool.free_stack, capacity, size_t(capacity), 508);
    if (!grown) return false;
    pool.free_stack = grown;
    pool.free_capacity = capacity;
    return true;
}
